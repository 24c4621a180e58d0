#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace seaimport {

// The demo's own random numbers (splitmix64). The standard library's engines are portable but its
// distributions are not, and the demo must come out byte for byte the same from a seed on every
// compiler and platform.
class DemoRandom {
 public:
  // stream separates independent sequences drawn from one seed (master data, shipments).
  DemoRandom(quint32 seed, quint64 stream);

  quint64 Next();
  // 0 <= result < bound; bound must be positive.
  int Below(int bound);
  // low <= result <= high.
  int Between(int low, int high);
  // True in percent of the calls, on average.
  bool Percent(int percent);
  // True in per_mille of the calls, for the rare quirks.
  bool PerMille(int per_mille);
  const QString& Pick(const QStringList& items);

 private:
  quint64 state_;
};

}  // namespace seaimport
