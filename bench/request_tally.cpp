/*
 * Totals the per-kind counts and waiting times that RequestSent accumulates, summing over every
 * kind.
 */
#include "request_tally.h"

#include <numeric>

namespace seaimport::bench {

void RequestTally::RequestSent(RequestKind kind, qint64 nanoseconds) {
  ++counts_[Index(kind)];
  nanoseconds_[Index(kind)] += nanoseconds;
}

// The 0LL start value keeps the sum in 64 bits rather than int.
qint64 RequestTally::count() const { return std::accumulate(counts_.begin(), counts_.end(), 0LL); }

qint64 RequestTally::nanoseconds() const {
  return std::accumulate(nanoseconds_.begin(), nanoseconds_.end(), 0LL);
}

}  // namespace seaimport::bench
