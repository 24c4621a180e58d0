/*
 * Creates and drops the databases the benchmark writes into, and derives their connection settings
 * the way the program does. FreshTarget builds a server.ini text, either one naming a SQLite file
 * or one naming a new database that it first creates through the server's administrative database.
 * It then parses that same text with SettingsOf, so the benchmark connects exactly as a workspace
 * reading that server.ini would. Finally it creates the target schema. Hosts, ports and
 * credentials come from environment variables. DropTarget removes server databases again and
 * leaves SQLite files to their directory.
 */
#include "bench_targets.h"

#include <QCoreApplication>

#include "db/connection.h"
#include "db/connection_string.h"
#include "db/schema_scripts.h"

namespace seaimport::bench {
namespace {

// qEnvironmentVariable returns `fallback` when the variable is unset, so callers without a second
// argument get an empty string.
QString Env(const char* name, const QString& fallback = {}) {
  return qEnvironmentVariable(name, fallback);
}

// server.ini's six items, joined the way the window joins them.
QString ServerIni(const QString& provider, const QString& password, const QString& user,
                  const QString& database, const QString& data_source) {
  // The five-argument arg substitutes all markers in one pass, so a '%' inside a password or name
  // is not treated as a further marker. The ODBC Driver line is appended for every engine.
  return QStringLiteral(
             "[database]\nProvider=%1;\nPassword=%2;\nPersist Security Info=False;\n"
             "User ID=%3;\nInitial Catalog=%4;\nData Source=%5\nODBC Driver=FreeTDS\n")
      .arg(provider, password, user, database, data_source);
}

// server.ini of `database` on the server of `engine`, reached at `server`.
QString ServerIniOf(Engine engine, const QString& database, const HostPort& server) {
  const QString port = QString::number(server.port);
  if (engine == Engine::kPostgres) {
    return ServerIni(QStringLiteral("PostgreSQL"), {},
                     Env("SEAIMPORT_PG_USER", QStringLiteral("postgres")), database,
                     server.host + QLatin1Char(':') + port);
  }
  return ServerIni(QStringLiteral("SQLOLEDB.1"), Env("SEAIMPORT_SQLSERVER_PASSWORD"),
                   Env("SEAIMPORT_SQLSERVER_USER"), database,
                   server.host + QLatin1Char(',') + port);
}

// The settings that server.ini text names, read as the program reads it.
ConnectionSettings SettingsOf(const QString& server_ini, const QString& dir) {
  QString ado;
  QString driver;
  for (const QString& line : server_ini.split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1Char('[')) || line.isEmpty()) continue;
    if (line.startsWith(QStringLiteral("ODBC Driver="))) {
      // 12 is the length of "ODBC Driver=", so this keeps only the driver name.
      driver = line.mid(12);
    } else {
      ado += line;
    }
  }
  return TargetSettingsFromConnectionString(ado, dir, driver);
}

// The server's administrative database.
ConnectionSettings AdminSettings(Engine engine, const QString& dir) {
  // A new database can only be created or dropped from a connection to a database that already
  // exists on the server.
  const QString database =
      engine == Engine::kPostgres ? QStringLiteral("postgres") : QStringLiteral("master");
  return SettingsOf(ServerIniOf(engine, database, ServerAddress(engine)), dir);
}

}  // namespace

// An unset or non-numeric port variable gives port 0, because toInt returns 0 on failure.
HostPort ServerAddress(Engine engine) {
  if (engine == Engine::kPostgres) {
    return {Env("SEAIMPORT_PG_HOST", QStringLiteral("127.0.0.1")),
            Env("SEAIMPORT_PG_PORT").toInt()};
  }
  return {Env("SEAIMPORT_SQLSERVER_HOST", QStringLiteral("127.0.0.1")),
          Env("SEAIMPORT_SQLSERVER_PORT").toInt()};
}

QString ServerIniVia(const BenchTarget& target, int port) {
  return ServerIniOf(target.settings.engine, target.database, {QStringLiteral("127.0.0.1"), port});
}

BenchTarget FreshTarget(Engine engine, const QString& dir, const QString& name) {
  BenchTarget target;
  // For SQLite, `database` stays empty; DropTarget relies on this to skip the drop. The relative
  // file name is resolved by whatever reads the settings with `dir`.
  if (engine == Engine::kSqlite) {
    target.server_ini =
        QStringLiteral(
            "[database]\nProvider=SQLite;\nPassword=;\nPersist Security Info=False;\n"
            "User ID=;\nInitial Catalog=;\nData Source=%1.db\n")
            .arg(name);
  } else {
    // The process id keeps concurrent benchmark processes, and the name keeps targets within one
    // process, from picking the same database.
    target.database =
        QStringLiteral("seaimport_bench_%1_%2").arg(name).arg(QCoreApplication::applicationPid());
    Connection admin(QStringLiteral("admin"));
    admin.Open(AdminSettings(engine, dir));
    admin.Exec(QStringLiteral("CREATE DATABASE %1").arg(target.database));
    target.server_ini = ServerIniOf(engine, target.database, ServerAddress(engine));
  }
  target.settings = SettingsOf(target.server_ini, dir);
  Connection connection(QStringLiteral("schema"));
  connection.Open(target.settings);
  CreateTargetSchema(connection);
  return target;
}

// The empty-database check makes this a no-op for SQLite targets, whose files vanish with the
// temporary directory.
void DropTarget(const BenchTarget& target) {
  if (target.database.isEmpty()) return;
  Connection admin(QStringLiteral("admin"));
  admin.Open(AdminSettings(target.settings.engine, {}));
  // WITH (FORCE) makes PostgreSQL end sessions still connected to the database instead of refusing
  // the drop.
  admin.Exec(target.settings.engine == Engine::kPostgres
                 ? QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(target.database)
                 : QStringLiteral("DROP DATABASE %1").arg(target.database));
}

}  // namespace seaimport::bench
