#pragma once

#include <QByteArray>
#include <QVariant>
#include <QVector>
#include <utility>
#include <vector>

namespace seaimport {

// One row of a client-side result, packed into a single buffer. A QVariant per cell costs about
// 84 bytes; the operator's shipment query can hold 100,000 rows of 50 columns, so rows are kept
// packed and cells are unpacked only when read. QByteArray is implicitly shared, so copying a row
// (a grid snapshot, a bookmark) costs nothing.
class CompactRow {
 public:
  CompactRow() = default;
  explicit CompactRow(const QVector<QVariant>& cells);

  int size() const;
  QVariant Cell(int column) const;
  QVector<QVariant> Cells() const;
  // This row with the cells of the given columns replaced, the others copied as they are packed.
  CompactRow Replaced(const std::vector<std::pair<int, QVariant>>& cells) const;

 private:
  QByteArray data_;
};

}  // namespace seaimport
