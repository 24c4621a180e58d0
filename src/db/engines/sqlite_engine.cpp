/*
 * Supplies the SQLite dialect. One shared SqliteEngine configures Qt's QSQLITE connection and
 * tunes its journal after opening. It sends transaction steps and batch statements to the direct
 * SQLite path in sqlite_statements, and procedure calls to the C++ bodies in sqlite_procedures,
 * rather than through Qt's query objects.
 */
#include <QFileInfo>

#include "db/connection.h"
#include "db/database_error.h"
#include "db/engines/engines.h"
#include "db/engines/sqlite_procedures.h"
#include "db/engines/sqlite_statements.h"

namespace seaimport {
namespace {

// The embedded target and the demo's legacy files.
class SqliteEngine final : public Dialect {
 public:
  Engine engine() const override { return Engine::kSqlite; }
  QString DriverName() const override { return QStringLiteral("QSQLITE"); }
  // SQLite has no DEFAULT in a VALUES list; its inserts cost no round trip anyway.
  bool DefaultInValues() const override { return false; }

  void Configure(QSqlDatabase& database, const ConnectionSettings& settings) const override {
    // A read-only connection requires the file to exist and fails with the connection's
    // description; a writable one gets no such check.
    if (settings.read_only && !QFileInfo::exists(settings.database)) {
      throw DatabaseError(QStringLiteral("Cannot connect to %1: the file %2 does not exist")
                              .arg(settings.description, settings.database));
    }
    database.setDatabaseName(settings.database);
    // The busy timeout is in milliseconds: 5 seconds becomes QSQLITE_BUSY_TIMEOUT=5000, joined to
    // the read-only flag by ';'.
    QStringList options{
        QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(settings.connect_timeout_seconds * 1000)};
    if (settings.read_only) options << QStringLiteral("QSQLITE_OPEN_READONLY");
    database.setConnectOptions(options.join(QLatin1Char(';')));
  }

  bool RunTransactionStep(Connection& connection, TransactionStep step,
                          QSqlError& error) const override {
    switch (step) {
      case TransactionStep::kBegin:
        return RunSqliteTransactionStep(connection, "BEGIN", "Unable to begin transaction", error);
      case TransactionStep::kCommit:
        return RunSqliteTransactionStep(connection, "COMMIT", "Unable to commit transaction",
                                        error);
      case TransactionStep::kRollback:
        // kRollback, and any step the switch does not name, falls through to the ROLLBACK below.
        break;
    }
    return RunSqliteTransactionStep(connection, "ROLLBACK", "Unable to rollback transaction",
                                    error);
  }

  void AfterOpen(Connection& connection) const override {
    // Skipped on a read-only connection, which is opened with QSQLITE_OPEN_READONLY.
    if (connection.settings().read_only) return;
    connection.Exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    connection.Exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
  }

  // SQLite keeps a text of any length whatever the column declares.
  QHash<QString, TextLimit> TextLimits(Connection&, const QString&) const override { return {}; }

  QString SchemaScript(const QString& kind) const override {
    // A kind of "target" names the resource ":/schema/target_sqlite.sql".
    return QStringLiteral(":/schema/%1_sqlite.sql").arg(kind);
  }

  // SQLite has no stored procedures: the target's run in C++ over the same counter tables.
  void CallProcedure(Connection& connection, const QString& name,
                     QVector<ProcedureParameter>& parameters) const override {
    RunEmbeddedProcedure(connection, name, parameters);
  }

  void RunStatement(Connection& connection, BatchStatement& statement) const override {
    RunSqliteStatement(connection, statement);
  }
  // Pairs with RunStatement above, which runs each statement itself through RunSqliteStatement.
  bool RunsStatementsNatively() const override { return true; }
};

}  // namespace

const Dialect& SqliteDialect() {
  // One engine for the whole program, built on the first call; C++ makes that initialization
  // thread-safe.
  static const SqliteEngine kEngine;
  return kEngine;
}

}  // namespace seaimport
