#pragma once

#include <array>

#include "db/request_observer.h"

namespace seaimport::bench {

// The requests a connection sent, and the time spent waiting on them, by kind.
class RequestTally : public RequestObserver {
 public:
  void RequestSent(RequestKind kind, qint64 nanoseconds) override;

  qint64 count() const;
  qint64 nanoseconds() const;
  qint64 nanoseconds(RequestKind kind) const { return nanoseconds_[Index(kind)]; }

 private:
  static constexpr size_t kKinds = size_t(RequestKind::kOther) + 1;  // kOther is the last kind
  static size_t Index(RequestKind kind) { return size_t(kind); }

  std::array<qint64, kKinds> counts_{};
  std::array<qint64, kKinds> nanoseconds_{};
};

}  // namespace seaimport::bench
