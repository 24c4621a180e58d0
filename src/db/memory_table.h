#pragma once

#include <QString>
#include <QVector>

#include "db/cursor.h"

namespace seaimport {

// A table without a database: declared fields, text widths counted in code-page-936 bytes, and a
// new row placed before the current row (the order the container summary relies on).
class MemoryTable : public Cursor {
 public:
  MemoryTable(QString name, QVector<Column> fields);

  void Open();   // an empty table; no-op when open
  void Close();  // discards the rows

  // Replaces the rows with all rows of `source`, column by column where the names match.
  void CopyFrom(Cursor& source);

 protected:
  QVector<QVariant> StoreInserted(const QVector<QVariant>& values,
                                  const QBitArray& assigned) override;
  void StoreEdited(const QVector<QVariant>& original, const QVector<QVariant>& values,
                   const QBitArray& assigned) override;
  bool InsertsBeforeCurrent() const override { return true; }
  QVariant Coerce(int column, const QVariant& value) override;

 private:
  QVector<Column> fields_;
  SharedLayout layout_;
};

}  // namespace seaimport
