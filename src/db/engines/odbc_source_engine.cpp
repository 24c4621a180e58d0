#include <QSqlDriver>

#include "db/connection.h"
#include "db/database_error.h"
#include "db/engines/engines.h"
#include "db/engines/odbc_options.h"

namespace seaimport {
namespace {

// A legacy source behind any ODBC driver (a DSN or a connection string of aliases.ini). It is
// only ever read through the operator's own queries, so nothing is assumed of its SQL.
class OdbcSourceEngine final : public Dialect {
 public:
  Engine engine() const override { return Engine::kOdbc; }
  QString DriverName() const override { return QStringLiteral("QODBC"); }

  void Configure(QSqlDatabase& database, const ConnectionSettings& settings) const override {
    ConfigureOdbc(database, settings);
  }

  // The driver opens the transaction at the first statement, so this is its first; only a
  // PostgreSQL server behind the driver is known to take it.
  void BeginReadOnly(Connection& connection) const override {
    Begin(connection);
    if (connection.database().driver()->dbmsType() == QSqlDriver::PostgreSQL) {
      connection.Exec(QStringLiteral("SET TRANSACTION READ ONLY"));
    }
  }

  QString SchemaScript(const QString& kind) const override {
    throw DatabaseError(
        QStringLiteral("No %1 schema script for a database reached through generic ODBC")
            .arg(kind));
  }

  void CallProcedure(Connection&, const QString& name,
                     QVector<ProcedureParameter>&) const override {
    throw DatabaseError(
        QStringLiteral("Procedure %1: a source reached through generic ODBC is only read")
            .arg(name),
        name);
  }
};

}  // namespace

const Dialect& OdbcSourceDialect() {
  static const OdbcSourceEngine kEngine;
  return kEngine;
}

}  // namespace seaimport
