#include "app/window/cursor_table_model.h"

#include "db/cursor.h"

namespace seaimport {

CursorTableModel::CursorTableModel(Cursor& cursor, QObject* parent)
    : QAbstractTableModel(parent), cursor_(cursor) {}

int CursorTableModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !cursor_.Active()) return 0;
  return cursor_.RecordCount();
}

int CursorTableModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid() || !cursor_.Active()) return 0;
  return int(cursor_.columns().size());
}

QVariant CursorTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  return cursor_.RowAt(index.row()).Cell(index.column());
}

QVariant CursorTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    return QAbstractTableModel::headerData(section, orientation, role);  // row numbers
  }
  if (role != Qt::DisplayRole || !cursor_.Active() || section < 0 ||
      section >= cursor_.columns().size())
    return {};
  return cursor_.columns().at(section).name;
}

}  // namespace seaimport
