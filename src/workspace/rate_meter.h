#pragma once

#include <QString>
#include <deque>

namespace seaimport {

// The live rate and the time left of a long loop, for a progress display: rows per second over
// the last ten seconds of the real run, and the rows left at that rate. Times are milliseconds of
// a steady clock, given by the caller.
class RateMeter {
 public:
  static constexpr qint64 kWindowMs = 10000;

  void Start(int maximum, qint64 now_ms);
  void Update(int position, qint64 now_ms);

  // Rows per second over the window; 0 before a second sample.
  double Rate() const;
  // Seconds until the maximum at that rate; -1 while there is no rate.
  qint64 SecondsLeft() const;
  // "position/maximum  rate rows/s  ETA h:mm:ss".
  QString Text() const;

 private:
  struct Sample {
    qint64 ms;
    int position;
  };
  int maximum_ = 0;
  // Oldest first; the first one is at or before the window's start, so the rate spans all of it.
  std::deque<Sample> samples_;
};

// Seconds as h:mm:ss.
QString ClockText(qint64 seconds);

}  // namespace seaimport
