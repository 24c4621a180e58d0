#pragma once

#include <QByteArray>
#include <ctime>

namespace seaimport::testing {

// Runs the rest of a scope as if the machine were set to `zone` (a TZ value such as
// "Asia/Shanghai"), and restores the zone it found.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone)
      : had_zone_(qEnvironmentVariableIsSet("TZ")), previous_(qgetenv("TZ")) {
    qputenv("TZ", zone);
    tzset();
  }
  ~ScopedTimeZone() {
    if (had_zone_) {
      qputenv("TZ", previous_);
    } else {
      qunsetenv("TZ");
    }
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  bool had_zone_;
  QByteArray previous_;
};

}  // namespace seaimport::testing
