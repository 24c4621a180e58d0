#pragma once

#include <QBitArray>
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <utility>
#include <vector>

#include "db/compact_row.h"
#include "db/field.h"

namespace seaimport {

class Dataset;

struct Column {
  QString name;
  QMetaType::Type type = QMetaType::QString;
  int width_cp936 = 0;  // memory tables only: longer texts are cut to this many bytes
};

// The columns of a result with their lookup by name, built once and shared by every run of the
// same statement (a wide table would otherwise be indexed again per shipment).
class ColumnLayout {
 public:
  explicit ColumnLayout(QVector<Column> columns);
  const QVector<Column>& columns() const { return columns_; }
  // Exact name first, then case-insensitively; the first column of a name wins. -1 when absent.
  int IndexOf(const QString& name) const;

 private:
  QVector<Column> columns_;
  QHash<QString, int> exact_;
  QHash<QString, int> folded_;
};
using SharedLayout = std::shared_ptr<const ColumnLayout>;

enum class DatasetState { kInactive, kBrowse, kInsert, kEdit };

// A client-side cursor over rows held in memory: what a query result and an in-memory table have
// in common. The rows are read once; the cursor walks them, finds rows by value, and takes one
// pending row (Insert or Edit) at a time, which the subclass stores on Post.
class Cursor {
 public:
  explicit Cursor(QString name);
  virtual ~Cursor();
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  const QString& name() const { return name_; }
  bool Active() const { return state_ != DatasetState::kInactive; }
  DatasetState state() const { return state_; }

  void First();
  void Next();
  bool Eof();
  bool IsEmpty();
  int RecordCount();

  Field FieldByName(const QString& name);
  QVariant FieldValues(const QString& name);
  void SetFieldValues(const QString& name, const QVariant& value);
  bool HasField(const QString& name);
  const QVector<Column>& columns();

  void Insert();
  void Edit();
  void Post();
  void Cancel();

  // Whole-value equality on every field of `fields` (joined by ';'), each value converted to its
  // field's type first. Moves to the first matching row in row order.
  bool Locate(const QString& fields, const QVariantList& values);
  bool Locate(const QString& field, const QVariant& value) {
    return Locate(field, QVariantList{value});
  }

  using Bookmark = quint64;
  Bookmark GetBookmark();
  void GotoBookmark(Bookmark bookmark);

  // Current-row access for Field.
  QVariant Value(int column);
  void SetValue(int column, const QVariant& value);
  int ColumnIndex(const QString& name);  // -1 when absent

  // Grows whenever the cursor moves or its rows change; details compare it to follow.
  quint64 move_serial() const { return move_serial_; }

  // Row access without moving the cursor (grid models, copies).
  CompactRow RowAt(int index);

 protected:
  // Subclasses: store a pending row. StoreInserted returns the row as stored (with values the
  // database generated); StoreEdited writes the assigned columns of an edited row.
  virtual QVector<QVariant> StoreInserted(const QVector<QVariant>& values,
                                          const QBitArray& assigned) = 0;
  virtual void StoreEdited(const QVector<QVariant>& original, const QVector<QVariant>& values,
                           const QBitArray& assigned) = 0;
  // Where an inserted row joins the sequence: at the end, or before the current row.
  virtual bool InsertsBeforeCurrent() const { return false; }
  // Runs before every public access, so a detail can follow its master.
  virtual void Refresh() {}
  virtual void AfterInsertHook() {}
  // Converts an assigned value for the column (memory tables cut texts to their width).
  virtual QVariant Coerce(int /*column*/, const QVariant& value) { return value; }

  // Load a fresh result: columns and rows; the cursor stands on the first row.
  void Load(SharedLayout layout, std::vector<CompactRow> rows);
  void Unload();
  void RequireActive(const char* operation);
  void Moved() { ++move_serial_; }
  // Sets values of a stored row that the database filled in after the row was stored, by column.
  void FillStored(Bookmark bookmark, const std::vector<std::pair<int, QVariant>>& values);
  // The bookmark that the row being inserted gets once stored.
  Bookmark NextBookmark() const { return next_id_; }

 private:
  struct Row {
    Bookmark id;
    CompactRow data;
  };
  using Index = QHash<QString, std::vector<int>>;  // key -> row positions, ascending

  void CheckBrowseMode();
  void RequireEditing(int column);
  QString KeyOf(const QVector<int>& columns, const QVariantList& values) const;
  QString KeyOfRow(const QVector<int>& columns, int row) const;
  Index& IndexFor(const QString& fields, const QVector<int>& columns);
  void ReindexRow(int row, const CompactRow& before);
  void DropIndexes() { indexes_.clear(); }

  QString name_;
  DatasetState state_ = DatasetState::kInactive;
  SharedLayout layout_ = std::make_shared<const ColumnLayout>(QVector<Column>{});
  std::vector<Row> rows_;
  int current_ = 0;
  Bookmark next_id_ = 0;
  quint64 move_serial_ = 0;

  QVector<QVariant> pending_;
  QBitArray assigned_;

  struct IndexEntry {
    QVector<int> columns;
    Index index;
  };
  QHash<QString, IndexEntry> indexes_;  // by the `fields` text of Locate
};

}  // namespace seaimport
