#pragma once

#include <QAbstractTableModel>
#include <QVector>
#include <vector>

#include "db/compact_row.h"
#include "db/cursor.h"

namespace seaimport {

// A cursor's columns and rows as they stood when taken. Rows are implicitly shared, so taking
// them costs a reference per row, not a copy of the data.
struct CursorRows {
  // Empty when the cursor is closed.
  static CursorRows Of(Cursor& cursor);

  QVector<Column> columns;
  std::vector<CompactRow> rows;
};

// A read-only table over a cursor's rows: every column and row, unpacked only for the cells the
// grid draws. It reads its own share of the rows, never the cursor, which belongs to the
// workspace's thread and may move while the grid repaints.
class CursorTableModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void Show(CursorRows rows);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  CursorRows shown_;
};

}  // namespace seaimport
