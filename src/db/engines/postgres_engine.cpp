#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include "db/connection.h"
#include "db/database_error.h"
#include "db/engines/engines.h"
#include "db/engines/postgres_pipeline.h"
#include "db/server_heartbeat.h"

namespace seaimport {
namespace {

class PostgresEngine final : public Dialect {
 public:
  Engine engine() const override { return Engine::kPostgres; }
  QString DriverName() const override { return QStringLiteral("QPSQL"); }

  void Configure(QSqlDatabase& database, const ConnectionSettings& settings) const override {
    database.setHostName(settings.host);
    if (settings.port > 0) database.setPort(settings.port);
    database.setDatabaseName(settings.database);
    database.setUserName(settings.user);
    database.setPassword(settings.password);
    // Every statement is prepared once and run many times with keys whose rows are alike: one
    // generic plan, instead of planning anew at each run, halves what a shipment's union of name
    // lookups costs the server.
    QString server_options =
        QStringLiteral("-c statement_timeout=%1 -c plan_cache_mode=force_generic_plan")
            .arg(qint64(settings.command_timeout_seconds) * 1000);
    if (settings.read_only)
      server_options += QStringLiteral(" -c default_transaction_read_only=on");
    database.setConnectOptions(
        QStringLiteral("connect_timeout=%1;options='%2'")
            .arg(QString::number(settings.connect_timeout_seconds), server_options));
  }

  // A batch goes as one libpq pipeline on the driver's connection.
  bool BatchesRequests() const override { return true; }
  QString BeginStatement() const override { return QStringLiteral("BEGIN"); }
  QString CommitStatement() const override { return QStringLiteral("COMMIT"); }
  void SendBatch(Connection& connection, std::vector<BatchStatement>& batch) const override {
    SendPipeline(connection, batch);
  }
  // A statement goes the pipeline's way too: prepared once by name, its values sent as
  // parameters, where Qt's driver would write them into the text of an EXECUTE. Unbatched, it goes
  // as Qt's driver sends it.
  void RunStatement(Connection& connection, BatchStatement& statement) const override {
    if (!connection.BatchesRequests()) {
      Dialect::RunStatement(connection, statement);
      return;
    }
    {
      const Connection::Request request(connection, statement.sql);
      SendPipeline(connection, {&statement, 1});
    }
    ServerHeartbeat::Beat();
  }

  // The codes go as one array and each is looked up by the question's own query, run once per
  // code (OFFSET 0 keeps the planner from folding it into a join of another kind): the first row
  // of a code is the one that query gives first. One index scan serves the whole list, where a
  // union started one per code.
  QString SelectByKeyList(const QString& column, const QString& table,
                          const QString& key) const override {
    return QStringLiteral(
               "select cast(? as integer) + k.n - 1 as q, t.v "
               "from unnest(cast(? as text[])) with ordinality as k(code, n) "
               "cross join lateral (select %1 as v from %2 where %3 = k.code offset 0) as t")
        .arg(column, table, key);
  }
  // An array literal: each code quoted, a null code as NULL, which no key equals.
  QVariant KeyList(const QStringList& codes) const override {
    QString list = QStringLiteral("{");
    for (const QString& code : codes) {
      if (list.size() > 1) list += QLatin1Char(',');
      if (code.isNull()) {
        list += QStringLiteral("NULL");
        continue;
      }
      list += QLatin1Char('"');
      for (const QChar c : code) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) list += QLatin1Char('\\');
        list += c;
      }
      list += QLatin1Char('"');
    }
    return list + QLatin1Char('}');
  }

  // QPSQL's own BEGIN cannot carry READ ONLY; its ROLLBACK ends this transaction like any other.
  void BeginReadOnly(Connection& connection) const override {
    connection.Exec(QStringLiteral("START TRANSACTION READ ONLY"));
  }

  // Unquoted names are folded to lower case, and the metadata calls take them so.
  QString MetadataName(const QString& table) const override { return table.toLower(); }

  // The server takes the whole script, function bodies and all, in one call.
  QStringList SplitScript(const QString& script) const override { return {script}; }

  QString SchemaScript(const QString& kind) const override {
    return QStringLiteral(":/schema/%1_postgresql.sql").arg(kind);
  }

  // QPSQL cannot prepare CALL and ignores in/out binding: the call carries literals formatted by
  // the driver, and PostgreSQL answers with one row holding the in/out parameters.
  void CallProcedure(Connection& connection, const QString& name,
                     QVector<ProcedureParameter>& parameters) const override {
    QStringList literals;
    for (const ProcedureParameter& parameter : parameters) {
      QSqlField field(QString(), QMetaType(parameter.type));
      field.setValue(parameter.value);
      literals << connection.database().driver()->formatValue(field);
    }
    const QString sql =
        QStringLiteral("CALL %1(%2)").arg(name, literals.join(QStringLiteral(", ")));
    QSqlQuery query = connection.NewQuery();
    if (!query.exec(sql)) throw connection.ErrorOf(query, name);
    if (!query.next()) return;
    const QSqlRecord record = query.record();
    for (ProcedureParameter& parameter : parameters) {
      if (parameter.direction != ProcedureParameter::Direction::kInputOutput) continue;
      const int column = record.indexOf(BareParameterName(parameter.name));
      if (column >= 0) parameter.value = query.value(column);
    }
  }
};

}  // namespace

const Dialect& PostgresDialect() {
  static const PostgresEngine kEngine;
  return kEngine;
}

}  // namespace seaimport
