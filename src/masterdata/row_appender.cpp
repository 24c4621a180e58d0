/*
 * Buffers rows for one table and writes them as multi-row inserts, each kept within the limits
 * below. Append queues a row and writes once a statement is full, Flush writes the remainder, and
 * Write builds and runs the statement. Write then reports the row count to the connection's
 * observer if one is set. The table comes from the dataset's select, and the column names come
 * from its fields, quoted for the connection's dialect.
 */
#include "masterdata/row_appender.h"

#include <algorithm>

#include "db/connection.h"
#include "db/database_error.h"
#include "db/statement.h"

namespace seaimport {
namespace {

// SQL Server takes at most 2100 parameters and 1000 rows of values in one statement; the other
// engines take more.
constexpr int kMaxParameters = 2000;
constexpr int kMaxRows = 1000;

}  // namespace

QString InsertColumnList(Dataset& dataset, const QStringList& columns) {
  QStringList quoted;
  for (const QString& column : columns) {
    quoted << dataset.connection().dialect().Quote(dataset.FieldByName(column).FieldName());
  }
  return quoted.join(QStringLiteral(", "));
}

// Example: 6 columns give 2000 / 6 = 333 rows per statement. A single column gives 2000, which is
// clamped to 1000, and more than 2000 columns still get 1 row.
RowAppender::RowAppender(Dataset& dataset, const QStringList& columns)
    : dataset_(dataset),
      table_(TableOfSelect(dataset.sql())),
      column_list_(InsertColumnList(dataset, columns)),
      column_count_(int(columns.size())),
      rows_per_statement_(std::clamp(kMaxParameters / std::max(1, column_count_), 1, kMaxRows)) {
  pending_.reserve(rows_per_statement_ * column_count_);
}

void RowAppender::Append(const QVariantList& row) {
  // A row of the wrong width is refused before anything is queued, so the pending values always
  // hold whole rows.
  if (row.size() != column_count_) {
    throw DatabaseError(
        QStringLiteral("%1 values for %2 columns").arg(row.size()).arg(column_count_),
        dataset_.name());
  }
  pending_ += row;
  // The equality test holds because pending_ grows by exactly one row's width per call.
  if (pending_.size() == rows_per_statement_ * column_count_) Write();
}

void RowAppender::Flush() {
  if (!pending_.isEmpty()) Write();
}

void RowAppender::Write() {
  // A full buffer gives rows_per_statement_ rows; a Flush tail gives fewer.
  const int rows = int(pending_.size()) / column_count_;
  const QString row_markers =
      QLatin1Char('(') +
      QStringList(column_count_, QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
  const QString sql =
      QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
          .arg(table_, column_list_, QStringList(rows, row_markers).join(QStringLiteral(", ")));
  QVariantList values;
  // Swapping empties pending_ before the statement runs, so a Run that throws does not leave those
  // values queued for the next Write.
  values.swap(pending_);
  pending_.reserve(values.size());
  Connection& connection = dataset_.connection();
  // Full statements share one prepared statement; so do the tails of the same length.
  QSqlQuery& query = connection.Prepared(sql, dataset_.name());
  connection.Run(query, values, dataset_.name());
  query.finish();
  // The observer hears of the rows only after Run has returned.
  if (RowWriteObserver* observer = connection.write_observer()) {
    observer->RowsInserted(table_, rows);
  }
}

}  // namespace seaimport
