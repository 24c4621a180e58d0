#include "bulk_load.h"

#include <libpq-fe.h>

#include <QElapsedTimer>
#include <QSqlQuery>
#include <stdexcept>

#include "db/connection.h"
#include "db/value_reading.h"

namespace seaimport::bench {
namespace {

QString CopyText(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return QStringLiteral("\\N");
  QString text = value.metaType().id() == QMetaType::Double
                     ? QString::number(value.toDouble(), 'g', 17)
                     : ReadAsString(value);
  text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
      .replace(QLatin1Char('\t'), QStringLiteral("\\t"))
      .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
      .replace(QLatin1Char('\r'), QStringLiteral("\\r"));
  return text;
}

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
    for (const QString& column : table.columns) quoted << '"' + column + '"';
    const QByteArray copy =
        QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table.table, quoted.join(',')).toUtf8();
    PGresult* started = PQexec(connection, copy.constData());
    if (PQresultStatus(started) != PGRES_COPY_IN)
      throw std::runtime_error(PQerrorMessage(connection));
    PQclear(started);
    QByteArray buffer;
    for (const QVariantList& row : table.rows) {
      QStringList cells;
      for (const QVariant& value : row) cells << CopyText(value);
      buffer += cells.join(QLatin1Char('\t')).toUtf8() + '\n';
      if (buffer.size() > (1 << 20)) {
        PQputCopyData(connection, buffer.constData(), int(buffer.size()));
        buffer.clear();
      }
    }
    PQputCopyData(connection, buffer.constData(), int(buffer.size()));
    PQputCopyEnd(connection, nullptr);
    PGresult* finished = PQgetResult(connection);
    if (PQresultStatus(finished) != PGRES_COMMAND_OK)
      throw std::runtime_error(PQerrorMessage(connection));
    PQclear(finished);
  }
  const double seconds = timer.nsecsElapsed() / 1e9;
  PQfinish(connection);
  return seconds;
}

}  // namespace

double BulkLoad(const ConnectionSettings& target, const std::vector<TableRows>& tables) {
  return target.engine == Engine::kPostgres ? LoadPostgres(target, tables)
                                            : LoadSqlite(target, tables);
}

}  // namespace seaimport::bench
