#pragma once

#include <QtGlobal>

#include "db/request_kind.h"

namespace seaimport {

// Told of every request a connection sends to its database, and how long the answer took: across
// a network each one costs a round trip, which is what makes a conversion slow there.
class RequestObserver {
 public:
  virtual ~RequestObserver() = default;
  virtual void RequestSent(RequestKind kind, qint64 nanoseconds) = 0;
};

}  // namespace seaimport
