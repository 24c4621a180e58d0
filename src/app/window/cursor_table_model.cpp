/*
 * Snapshots a cursor's columns and rows into CursorRows and serves them to a read-only grid. Show
 * swaps a snapshot in, and the model answers only from that copy.
 */
#include "app/window/cursor_table_model.h"

namespace seaimport {

CursorRows CursorRows::Of(Cursor& cursor) {
  CursorRows taken;
  // A closed cursor yields no columns and no rows, which empties the grid.
  if (!cursor.Active()) return taken;
  taken.columns = cursor.columns();
  const int count = cursor.RecordCount();
  taken.rows.reserve(size_t(count));
  // Rows are taken by position from 0 to RecordCount() - 1, in the cursor's order.
  for (int row = 0; row < count; ++row) taken.rows.push_back(cursor.RowAt(row));
  return taken;
}

void CursorTableModel::Show(CursorRows rows) {
  // The reset around the swap makes attached views drop every cached index, so none is used
  // against a snapshot of a different size.
  beginResetModel();
  shown_ = std::move(rows);
  endResetModel();
}

int CursorTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(shown_.rows.size());
}

int CursorTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(shown_.columns.size());
}

QVariant CursorTableModel::data(const QModelIndex& index, int role) const {
  // Only display text is served; any other role gets an empty value.
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  return shown_.rows[size_t(index.row())].Cell(index.column());
}

QVariant CursorTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    return QAbstractTableModel::headerData(section, orientation, role);  // row numbers
  }
  if (role != Qt::DisplayRole || section < 0 || section >= shown_.columns.size()) return {};
  return shown_.columns.at(section).name;
}

}  // namespace seaimport
