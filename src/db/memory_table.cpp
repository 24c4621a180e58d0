/*
 * Keeps a cursor's rows only in memory. Open loads an empty row set with the shared layout, and
 * CopyFrom fills it from another cursor. Coerce fits each value to its declared field, and inserts
 * and edits are kept as given.
 */
#include "db/memory_table.h"

#include "db/cp936.h"
#include "db/value_reading.h"

namespace seaimport {

MemoryTable::MemoryTable(QString name, QVector<Column> fields)
    : Cursor(std::move(name)),
      fields_(std::move(fields)),
      layout_(std::make_shared<const ColumnLayout>(fields_)) {}

void MemoryTable::Open() {
  if (!Active()) Load(layout_, {});
}

void MemoryTable::Close() {
  if (Active()) Unload();
}

QVariant MemoryTable::Coerce(int column, const QVariant& value) {
  // Invalid and null input both come out as a default, invalid QVariant.
  if (!value.isValid() || value.isNull()) return {};
  const Column& field = fields_[column];
  switch (field.type) {
    case QMetaType::QString: {
      const QString text = ReadAsString(value);
      // A positive width cuts the text to that many code-page-936 bytes. Zero or less leaves it
      // whole.
      return field.width_cp936 > 0 ? TruncateToCp936Bytes(text, field.width_cp936) : text;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
      return ReadAsInteger(value, {name(), field.name});
    case QMetaType::Double:
      return ReadAsFloat(value, {name(), field.name});
    default:
      return value;
  }
}

void MemoryTable::CopyFrom(Cursor& source) {
  QVector<int> source_columns;
  // A field with no same-named source column gets -1, and its cell stays null.
  for (const Column& field : fields_) source_columns.append(source.ColumnIndex(field.name));
  std::vector<CompactRow> rows;
  // The source's bookmark is saved before the full scan and restored after it, so the caller's
  // current row is unchanged.
  const Bookmark position = source.GetBookmark();
  for (source.First(); !source.Eof(); source.Next()) {
    QVector<QVariant> cells(fields_.size());
    for (int i = 0; i < fields_.size(); ++i) {
      if (source_columns[i] >= 0) cells[i] = Coerce(i, source.Value(source_columns[i]));
    }
    rows.emplace_back(cells);
  }
  source.GotoBookmark(position);
  Load(layout_, std::move(rows));
}

QVector<QVariant> MemoryTable::StoreInserted(const QVector<QVariant>& values, const QBitArray&) {
  return values;
}

void MemoryTable::StoreEdited(const QVector<QVariant>&, const QVector<QVariant>&,
                              const QBitArray&) {}

}  // namespace seaimport
