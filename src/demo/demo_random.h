#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <initializer_list>
#include <utility>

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
  const QString& Pick(const QStringList& items);
  // Draws below out_of and returns the value of the first choice whose bound lies above the draw,
  // or null when the draw passes every bound: {{50, "A"}, {90, ""}} out of 100 gives "A" half the
  // time, the empty text 40 times in a hundred and null otherwise.
  QVariant Choice(int out_of, std::initializer_list<std::pair<int, QVariant>> choices);

 private:
  quint64 state_;
};

}  // namespace seaimport
