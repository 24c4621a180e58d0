/*
 * Writes rows that were already read into memory into an empty target, using the plainest fast
 * path each engine offers, and returns only the seconds spent writing. The timer starts after the
 * connection is open, so connecting is never counted. BulkLoad picks the path from the engine:
 * PostgreSQL uses COPY over libpq, SQL Server uses batched multi-row inserts, and SQLite, as well
 * as the ODBC engine value, uses one transaction of prepared single-row inserts.
 */
#include "bulk_load.h"

#include <libpq-fe.h>

#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <stdexcept>

#include "db/connection.h"
#include "db/value_reading.h"

namespace seaimport::bench {
namespace {

// Produces one field in PostgreSQL COPY text format. Invalid or null values become \N. Doubles get
// 17 significant digits so they read back to the same value.
QString CopyText(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return QStringLiteral("\\N");
  QString text = value.metaType().id() == QMetaType::Double
                     ? QString::number(value.toDouble(), 'g', 17)
                     : ReadAsString(value);
  // Backslashes must be doubled first, or the backslashes added by the later replacements would be
  // doubled too. For example, a tab inside a value becomes the two characters \t.
  text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
      .replace(QLatin1Char('\t'), QStringLiteral("\\t"))
      .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
      .replace(QLatin1Char('\r'), QStringLiteral("\\r"));
  return text;
}

// One transaction around every insert; each table's statement is prepared under the table's name
// and run once per row.
double LoadSqlite(const ConnectionSettings& settings, const std::vector<TableRows>& tables) {
  Connection target(QStringLiteral("bulk"));
  target.Open(settings);
  QElapsedTimer timer;
  timer.start();
  target.BeginTrans();
  for (const TableRows& table : tables) {
    QStringList quoted, markers;
    for (const QString& column : table.columns) {
      quoted << target.dialect().Quote(column);
      markers << QStringLiteral("?");
    }
    QSqlQuery& insert = target.Prepared(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                            .arg(table.table, quoted.join(','), markers.join(',')),
                                        table.table);
    for (const QVariantList& row : table.rows) target.Run(insert, row, table.table);
  }
  target.CommitTrans();
  return timer.nsecsElapsed() / 1e9;
}

// The connection string carries no password, so the server must accept this user without one. Each
// value is inserted unquoted.
double LoadPostgres(const ConnectionSettings& settings, const std::vector<TableRows>& tables) {
  const QString conninfo = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                               .arg(settings.host)
                               .arg(settings.port)
                               .arg(settings.database, settings.user);
  PGconn* connection = PQconnectdb(conninfo.toUtf8().constData());
  if (PQstatus(connection) != CONNECTION_OK) {
    throw std::runtime_error(PQerrorMessage(connection));
  }
  QElapsedTimer timer;
  timer.start();
  for (const TableRows& table : tables) {
    QStringList quoted;
    // Column names are double-quoted as written, so their case is kept exactly.
    for (const QString& column : table.columns) quoted << '"' + column + '"';
    const QByteArray copy =
        QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table.table, quoted.join(',')).toUtf8();
    // The server must answer COPY with PGRES_COPY_IN before any data may be sent.
    PGresult* started = PQexec(connection, copy.constData());
    if (PQresultStatus(started) != PGRES_COPY_IN)
      throw std::runtime_error(PQerrorMessage(connection));
    PQclear(started);
    QByteArray buffer;
    for (const QVariantList& row : table.rows) {
      QStringList cells;
      for (const QVariant& value : row) cells << CopyText(value);
      buffer += cells.join(QLatin1Char('\t')).toUtf8() + '\n';
      // Data is sent whenever the buffer passes 1 MiB (1<<20 bytes), which bounds memory for large
      // tables. The remainder goes after the loop.
      if (buffer.size() > (1 << 20)) {
        PQputCopyData(connection, buffer.constData(), int(buffer.size()));
        buffer.clear();
      }
    }
    PQputCopyData(connection, buffer.constData(), int(buffer.size()));
    PQputCopyEnd(connection, nullptr);
    // After PQputCopyEnd, PQgetResult reports whether the whole COPY succeeded.
    PGresult* finished = PQgetResult(connection);
    if (PQresultStatus(finished) != PGRES_COMMAND_OK)
      throw std::runtime_error(PQerrorMessage(connection));
    PQclear(finished);
  }
  // The time is read before PQfinish, so disconnecting is not counted.
  const double seconds = timer.nsecsElapsed() / 1e9;
  PQfinish(connection);
  return seconds;
}

// Qt's ODBC driver offers no bulk copy, so the plain fast load through the same driver is
// multi-row inserts in one transaction: as many rows per
// statement as its 2,100 parameters allow (at most 1,000). Identity columns are left to the
// server, as the conversion leaves them.
double LoadSqlServer(const ConnectionSettings& settings, const std::vector<TableRows>& tables) {
  Connection target(QStringLiteral("bulk"));
  target.Open(settings);
  QElapsedTimer timer;
  timer.start();
  target.BeginTrans();
  for (const TableRows& table : tables) {
    // Identity columns are found by name and compared in lower case, so a different spelling of
    // the same column in `columns` is still skipped.
    QSqlQuery identity = target.NewQuery();
    identity.exec(QStringLiteral("SELECT name FROM sys.identity_columns WHERE object_id = "
                                 "OBJECT_ID(N'%1')")
                      .arg(table.table));
    QStringList generated;
    while (identity.next()) generated << identity.value(0).toString().toLower();
    identity.finish();
    QVector<int> kept;
    QStringList quoted;
    for (int i = 0; i < table.columns.size(); ++i) {
      if (generated.contains(table.columns[i].toLower())) continue;
      kept << i;
      quoted << target.dialect().Quote(table.columns[i]);
    }
    // The row count per statement is 2000 divided by the kept columns, capped at 1000 and never
    // below 1. With 7 columns that is 285 rows, or 1995 parameters. With one column it is 1000
    // rows.
    const int per_statement = std::max(1, std::min(1000, 2000 / int(kept.size())));
    const QString row_markers = QLatin1Char('(') + Markers(int(kept.size())) + QLatin1Char(')');
    // The last batch may be shorter: 600 rows at 285 per statement go as 285, 285 and 30, the last
    // with a shorter statement text.
    for (size_t first = 0; first < table.rows.size(); first += per_statement) {
      const int count = int(std::min(table.rows.size() - first, size_t(per_statement)));
      QSqlQuery& insert =
          target.Prepared(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                              .arg(table.table, quoted.join(','),
                                   QStringList(count, row_markers).join(QLatin1Char(','))),
                          table.table);
      QVariantList values;
      for (int r = 0; r < count; ++r) {
        // Values are flattened row by row in kept-column order to match the repeated marker
        // groups.
        for (int column : kept) values << table.rows[first + r][column];
      }
      target.Run(insert, values, table.table);
      // Finishing releases the statement's result before the next batch runs.
      insert.finish();
    }
  }
  target.CommitTrans();
  return timer.nsecsElapsed() / 1e9;
}

}  // namespace

double BulkLoad(const ConnectionSettings& target, const std::vector<TableRows>& tables) {
  switch (target.engine) {
    case Engine::kPostgres:
      return LoadPostgres(target, tables);
    case Engine::kSqlServer:
      return LoadSqlServer(target, tables);
    case Engine::kSqlite:
    case Engine::kOdbc:
      break;
  }
  // SQLite and the ODBC engine value both reach the prepared-insert path.
  return LoadSqlite(target, tables);
}

}  // namespace seaimport::bench
