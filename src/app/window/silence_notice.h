#pragma once

#include <QTimer>

namespace seaimport {

class BarProgress;

// Says on the bar when the database has not answered for a while. The window's thread checks
// every second while the workspace's thread waits for a server, so the notice shows, and its
// seconds go on counting, however long a driver call blocks.
class SilenceNotice {
 public:
  static constexpr int kDefaultSeconds = 60;

  explicit SilenceNotice(BarProgress& progress);

  // Silence shorter than this is not worth a notice.
  void SetThresholdSeconds(int seconds) { threshold_seconds_ = seconds; }

  // Around one stretch of work on the workspace's thread.
  void Start();
  void Stop();

 private:
  void Check();

  BarProgress& progress_;
  int threshold_seconds_ = kDefaultSeconds;
  QTimer timer_;
};

}  // namespace seaimport
