#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "db/dataset.h"

namespace seaimport {

// The column list of an insert into the table of the open `dataset`: the names as the table
// reports them (PostgreSQL has folded the ASCII ones to lower case), quoted, joined by commas. A
// column the table lacks is an error naming the dataset and column.
QString InsertColumnList(Dataset& dataset, const QStringList& columns);

// Appends rows to the table of a target dataset, many rows per insert statement: the default
// permissions of a few hundred staff members run to tens of thousands of rows each, and one round
// trip per row would take minutes on a server. The rows bypass the dataset: it stays as it was
// read.
class RowAppender {
 public:
  // `dataset` is open on the table to append to; `columns` are the columns every row fills, in
  // the order of the values.
  RowAppender(Dataset& dataset, const QStringList& columns);

  // Takes one row; full statements are written as they fill.
  void Append(const QVariantList& row);
  // Writes the rows taken and not yet written.
  void Flush();

 private:
  void Write();

  Dataset& dataset_;
  QString table_;
  QString column_list_;
  int column_count_;
  int rows_per_statement_;
  QVariantList pending_;  // the values of the pending rows, row after row
};

}  // namespace seaimport
