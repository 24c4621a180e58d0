/*
 * Estimates the rate and the time left from a sliding window of (time, position) samples. Start
 * resets the samples, Update appends or coalesces them and trims old ones, and Rate, SecondsLeft
 * and Text only read.
 */
#include "workspace/rate_meter.h"

#include <cmath>

namespace seaimport {

void RateMeter::Start(int maximum, qint64 now_ms) {
  maximum_ = maximum;
  samples_.clear();
  samples_.push_back({now_ms, 0});
}

void RateMeter::Update(int position, qint64 now_ms) {
  // A second update in the same millisecond replaces the last sample, so no two samples share a
  // time and Rate never divides by zero.
  if (!samples_.empty() && samples_.back().ms == now_ms) {
    samples_.back().position = position;
  } else {
    // The trim after this keeps one sample at or before the window's start. For example, at now
    // 25000 with samples at 12000, 14000 and 20000, 12000 is dropped because 14000 <= 15000, and
    // the rate then spans 14000 to 25000.
    samples_.push_back({now_ms, position});
  }
  while (samples_.size() > 2 && samples_[1].ms <= now_ms - kWindowMs) samples_.pop_front();
}

double RateMeter::Rate() const {
  if (samples_.size() < 2) return 0;
  const Sample& first = samples_.front();
  const Sample& last = samples_.back();
  // For example, positions 100 and 400 over 6000 ms give 300 × 1000 / 6000 = 50 rows/s.
  return (last.position - first.position) * 1000.0 / double(last.ms - first.ms);
}

qint64 RateMeter::SecondsLeft() const {
  const double rate = Rate();
  if (rate <= 0) return -1;
  // A position past the maximum clamps the rows left to 0, giving 0 seconds.
  const int left = samples_.empty() ? maximum_ : maximum_ - samples_.back().position;
  return qint64(std::ceil(std::max(0, left) / rate));
}

QString RateMeter::Text() const {
  const int position = samples_.empty() ? 0 : samples_.back().position;
  const qint64 left = SecondsLeft();
  return QStringLiteral("%1/%2  %3 rows/s  ETA %4")
      .arg(position)
      .arg(maximum_)
      .arg(Rate(), 0, 'f', 1)
      .arg(left < 0 ? QStringLiteral("--:--:--") : ClockText(left));
}

QString ClockText(qint64 seconds) {
  // Hours are not wrapped or padded; for example, 3725 seconds gives "1:02:05".
  return QStringLiteral("%1:%2:%3")
      .arg(seconds / 3600)
      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace seaimport
