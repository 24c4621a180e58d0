#pragma once

#include <QAbstractTableModel>

namespace seaimport {

class Cursor;

// A read-only table over a cursor's rows: every column and row, unpacked only for the cells
// the grid draws. The cursor keeps its rows compact; the model holds no copy. It does not watch
// the cursor: whoever closes, reopens or refills it brackets that with BeginReset/EndReset.
class CursorTableModel : public QAbstractTableModel {
 public:
  explicit CursorTableModel(Cursor& cursor, QObject* parent = nullptr);

  void BeginReset() { beginResetModel(); }
  void EndReset() { endResetModel(); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  Cursor& cursor_;
};

// Resets a model around a change of its cursor, also when the change throws.
class ModelReset {
 public:
  explicit ModelReset(CursorTableModel& model) : model_(model) { model_.BeginReset(); }
  ~ModelReset() { model_.EndReset(); }
  ModelReset(const ModelReset&) = delete;
  ModelReset& operator=(const ModelReset&) = delete;

 private:
  CursorTableModel& model_;
};

}  // namespace seaimport
