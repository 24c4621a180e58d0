#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "db/dataset.h"

namespace seaimport {

// Appends rows to the table of a target dataset, many rows per insert statement. The default
// permissions of the staff import run to hundreds of thousands of rows, and one round trip per row
// would take minutes on a server. The rows bypass the dataset: it stays as it was read.
class RowAppender {
 public:
  // `dataset` is open on the table to append to; `columns` are the columns every row fills, in
  // the order of the values. A column the table lacks is an error naming the dataset and column.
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
