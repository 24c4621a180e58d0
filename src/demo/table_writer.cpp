/*
 * Builds one parameterised insert from a table and its columns, prepares it once through the
 * connection, and runs it for each Write with the values bound in column order.
 */
#include "demo/table_writer.h"

#include "db/connection.h"

namespace seaimport {
namespace {

// Example: table t with columns a and b gives "insert into t (a, b) values (?, ?)".
QString InsertStatement(const QString& table, const QStringList& columns) {
  QStringList markers;
  for (qsizetype i = 0; i < columns.size(); ++i) markers << QStringLiteral("?");
  return QStringLiteral("insert into %1 (%2) values (%3)")
      .arg(table, columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", ")));
}

}  // namespace

TableWriter::TableWriter(Connection& connection, const QString& table, const QStringList& columns)
    : connection_(connection),
      table_(table),
      query_(connection.Prepared(InsertStatement(table, columns), table)) {}

void TableWriter::Write(const QVariantList& values) { connection_.Run(query_, values, table_); }

}  // namespace seaimport
