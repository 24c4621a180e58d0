/*
 * A splitmix64 generator and the bounded draws built on it; every helper takes its draws from
 * Next() in call order.
 */
#include "demo/demo_random.h"

namespace seaimport {

// The seed fills the high half and the stream is multiplied in, so the streams of one seed start
// apart.
DemoRandom::DemoRandom(quint32 seed, quint64 stream)
    : state_((quint64(seed) << 32) ^ (stream * 0x9E3779B97F4A7C15ULL)) {}

quint64 DemoRandom::Next() {
  state_ += 0x9E3779B97F4A7C15ULL;
  quint64 z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Example: bound 10 and high bits 0x80000000 give 5.
int DemoRandom::Below(int bound) {
  // The high 32 bits scaled to the bound: no modulo bias worth speaking of, and no loop.
  return int(((Next() >> 32) * quint64(bound)) >> 32);
}

int DemoRandom::Between(int low, int high) { return low + Below(high - low + 1); }

bool DemoRandom::Percent(int percent) { return Below(100) < percent; }

const QString& DemoRandom::Pick(const QStringList& items) { return items[Below(items.size())]; }

QVariant DemoRandom::Choice(int out_of, std::initializer_list<std::pair<int, QVariant>> choices) {
  const int draw = Below(out_of);
  for (const auto& [bound, value] : choices) {
    if (draw < bound) return value;
  }
  return QVariant();
}

}  // namespace seaimport
