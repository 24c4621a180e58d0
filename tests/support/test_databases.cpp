/*
 * Builds throwaway databases for tests: a legacy SQLite file plus a target on SQLite, PostgreSQL
 * or SQL Server, chosen from environment variables. The TestDatabases constructor writes
 * aliases.ini, creates the legacy schema, writes a server.ini for the engine, then opens the
 * target through TargetSettingsFromConfig and creates the target schema. PostgreSQL and SQL Server
 * targets get a database named from the process id and a per-process counter, created on
 * construction and dropped on destruction. LoadLegacy opens the legacy connection on first use,
 * and TargetRows and TargetValue turn target results into text for assertions.
 */
#include "support/test_databases.h"

#include <gtest/gtest.h>

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <QThread>

#include "db/connection_string.h"
#include "db/database_error.h"
#include "db/schema_scripts.h"
#include "db/value_reading.h"

namespace seaimport::testing {
namespace {

QString Env(const char* name) { return qEnvironmentVariable(name); }

// An engine is included when either its server variable or its require variable is non-empty, so a
// require variable without a server reaches the constructor's failure path.
bool Wanted(const char* server_variable, const char* require_variable) {
  return !Env(server_variable).isEmpty() || !Env(require_variable).isEmpty();
}

ConnectionSettings PostgresAdminSettings() {
  ConnectionSettings settings;
  settings.engine = Engine::kPostgres;
  settings.host = Env("SEAIMPORT_PG_HOST");
  // An unset or non-numeric port reads as 0, which the TestDatabases constructor takes to mean no
  // ":port" suffix in Data Source.
  settings.port = Env("SEAIMPORT_PG_PORT").toInt();
  settings.user =
      Env("SEAIMPORT_PG_USER").isEmpty() ? QStringLiteral("postgres") : Env("SEAIMPORT_PG_USER");
  settings.database = QStringLiteral("postgres");
  settings.connect_timeout_seconds = 10;
  settings.description = QStringLiteral("test PostgreSQL server");
  return settings;
}

// server.ini of a SQL Server target as production writes it, for the test server's database.
QString SqlServerIni(const QString& database) {
  return QStringLiteral(
             "[database]\nProvider=SQLOLEDB.1;\nPassword=%1;\n"
             "Persist Security Info=False;\nUser ID=%2;\nInitial Catalog=%3;\n"
             "Data Source=%4,%5\nODBC Driver=FreeTDS\n")
      .arg(Env("SEAIMPORT_SQLSERVER_PASSWORD"), Env("SEAIMPORT_SQLSERVER_USER"), database,
           Env("SEAIMPORT_SQLSERVER_HOST").isEmpty() ? QStringLiteral("127.0.0.1")
                                                     : Env("SEAIMPORT_SQLSERVER_HOST"),
           Env("SEAIMPORT_SQLSERVER_PORT"));
}

// Declared here because SqlServerAdminSettings calls it before its definition.
void WriteFile(const QString& path, const QString& text);

// The server's master database, reached the way the target is.
ConnectionSettings SqlServerAdminSettings(const QString& scratch_dir) {
  // Overwrites server.ini in the scratch directory. The constructor rewrites it afterwards for the
  // test database, and the destructor points it back at master only for the drop.
  WriteFile(scratch_dir + QStringLiteral("/server.ini"), SqlServerIni(QStringLiteral("master")));
  ConnectionSettings settings = TargetSettingsFromConfig(scratch_dir);
  settings.connect_timeout_seconds = 10;
  return settings;
}

// Readable by its owner only, as a configuration that may hold a password should be.
// The test server refuses a CREATE or DROP DATABASE now and then while another one runs ("tuple
// concurrently updated"); a later try goes through.
void ExecCatalogChange(Connection& admin, const QString& sql) {
  // Up to five tries, with waits of 200, 400, 600 and 800 ms between them; a fifth failure
  // rethrows the DatabaseError.
  for (int attempt = 1;; ++attempt) {
    try {
      admin.Exec(sql);
      return;
    } catch (const DatabaseError&) {
      if (attempt == 5) throw;
      QThread::msleep(200 * attempt);
    }
  }
}

void WriteFile(const QString& path, const QString& text) {
  QFile file(path);
  // Truncate makes a rewritten server.ini replace the old content entirely.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    throw DatabaseError(QStringLiteral("cannot write %1").arg(path));
  }
  file.write(text.toUtf8());
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString ReadScript(const QString& script) {
  // Text is taken as a fixture file name only when it is a single line ending in ".sql", e.g.
  // "orders.sql"; anything else runs as SQL.
  if (script.endsWith(QStringLiteral(".sql")) && !script.contains(QLatin1Char('\n'))) {
    QFile file(QStringLiteral(SEAIMPORT_FIXTURE_DIR "/") + script);
    if (!file.open(QIODevice::ReadOnly)) {
      throw DatabaseError(QStringLiteral("fixture %1 not found").arg(script));
    }
    return QString::fromUtf8(file.readAll());
  }
  return script;
}

}  // namespace

std::vector<Engine> TestEngines() {
  std::vector<Engine> engines{Engine::kSqlite};
  if (Wanted("SEAIMPORT_PG_HOST", "SEAIMPORT_REQUIRE_PG")) engines.push_back(Engine::kPostgres);
  if (Wanted("SEAIMPORT_SQLSERVER_PORT", "SEAIMPORT_REQUIRE_SQLSERVER")) {
    engines.push_back(Engine::kSqlServer);
  }
  return engines;
}

std::string TestName(Engine engine) { return EngineName(engine).toStdString(); }

TestDatabases::TestDatabases(Engine target_engine) : engine_(target_engine) {
  // Every later file goes into this directory, so construction stops if it could not be created.
  if (!dir_.isValid()) throw DatabaseError(QStringLiteral("no temporary directory"));
  const QString dir = dir_.path();
  WriteFile(dir + QStringLiteral("/aliases.ini"),
            QStringLiteral("[qarn85]\nDriver=SQLite\nDatabase=legacy.db\n"));
  {
    // A scoped, writable connection just for creating the schema, closed at the end of the block.
    // LoadLegacy later opens with legacy_settings() unchanged, without this read_only override.
    Connection legacy(QStringLiteral("legacy-setup"));
    ConnectionSettings settings = legacy_settings();
    settings.read_only = false;
    legacy.Open(settings);
    CreateLegacySchema(legacy);
  }
  switch (engine_) {
    case Engine::kSqlite:
      WriteFile(
          dir + QStringLiteral("/server.ini"),
          QStringLiteral("[database]\nProvider=SQLite;\nPassword=;\nPersist Security Info=False;\n"
                         "User ID=;\nInitial Catalog=;\nData Source=target.db\n"));
      break;
    case Engine::kPostgres: {
      pg_ = std::make_unique<PostgresDatabase>();
      const ConnectionSettings server = pg_->settings();
      // A port of 0 leaves Data Source as the bare host.
      const QString host =
          server.host + (server.port > 0 ? QStringLiteral(":%1").arg(server.port) : QString());
      WriteFile(dir + QStringLiteral("/server.ini"),
                QStringLiteral("[database]\nProvider=PostgreSQL;\nPassword=;\n"
                               "Persist Security Info=False;\nUser ID=%1;\nInitial Catalog=%2;\n"
                               "Data Source=%3\n")
                    .arg(server.user, pg_->name(), host));
      break;
    }
    case Engine::kSqlServer: {
      // Reached when only SEAIMPORT_REQUIRE_SQLSERVER selected this engine.
      if (Env("SEAIMPORT_SQLSERVER_PORT").isEmpty()) {
        ADD_FAILURE() << "SQL Server is required (SEAIMPORT_REQUIRE_SQLSERVER) but "
                         "SEAIMPORT_SQLSERVER_PORT is unset";
        throw DatabaseError(QStringLiteral("no SQL Server test server"));
      }
      // Shared by all instances in the process: the pid keeps parallel test processes apart and
      // the counter keeps tests within one process apart, e.g. seaimport_test_4242_0, then
      // seaimport_test_4242_1.
      static QAtomicInt counter;
      sqlserver_database_ = QStringLiteral("seaimport_test_%1_%2")
                                .arg(QCoreApplication::applicationPid())
                                .arg(counter.fetchAndAddRelaxed(1));
      Connection admin(QStringLiteral("sqlserver-admin"));
      admin.Open(SqlServerAdminSettings(dir));
      ExecCatalogChange(admin, QStringLiteral("CREATE DATABASE %1").arg(sqlserver_database_));
      // Points server.ini at the new database so that TargetSettingsFromConfig below reads it.
      WriteFile(dir + QStringLiteral("/server.ini"), SqlServerIni(sqlserver_database_));
      break;
    }
    case Engine::kOdbc:
      throw DatabaseError(QStringLiteral("a generic ODBC source is no test target"));
  }
  // Every engine's target is reached through the same configuration reader, from the server.ini
  // just written.
  target_settings_ = TargetSettingsFromConfig(dir);
  target_ = std::make_unique<Connection>(QStringLiteral("test-target"));
  target_->Open(target_settings_);
  CreateTargetSchema(*target_);
}

TestDatabases::~TestDatabases() {
  // Connections close before any database is dropped; pg_ drops the PostgreSQL database in its own
  // destructor.
  target_.reset();
  legacy_.reset();
  pg_.reset();
  // Only the SQL Server case sets this name.
  if (sqlserver_database_.isEmpty()) return;
  try {
    Connection admin(QStringLiteral("sqlserver-admin"));
    admin.Open(SqlServerAdminSettings(dir_.path()));
    ExecCatalogChange(admin, QStringLiteral("DROP DATABASE %1").arg(sqlserver_database_));
  } catch (const DatabaseError& error) {
    // A failed drop is reported as a test failure instead of escaping the destructor.
    ADD_FAILURE() << error.what();
  }
}

PostgresDatabase::PostgresDatabase() {
  if (Env("SEAIMPORT_PG_HOST").isEmpty()) {
    ADD_FAILURE() << "PostgreSQL is required (SEAIMPORT_REQUIRE_PG) but SEAIMPORT_PG_HOST is unset";
    throw DatabaseError(QStringLiteral("no PostgreSQL test server"));
  }
  static QAtomicInt counter;
  name_ = QStringLiteral("seaimport_test_%1_%2")
              .arg(QCoreApplication::applicationPid())
              .arg(counter.fetchAndAddRelaxed(1));
  Connection admin(QStringLiteral("pg-admin"));
  admin.Open(PostgresAdminSettings());
  // Clears any leftover database with the same name before creating it.
  admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name_));
  admin.Exec(QStringLiteral("CREATE DATABASE %1").arg(name_));
  // The same server settings as the admin connection, but aimed at the new database.
  settings_ = PostgresAdminSettings();
  settings_.database = name_;
  settings_.description = QStringLiteral("test database %1").arg(name_);
}

PostgresDatabase::~PostgresDatabase() {
  try {
    Connection admin(QStringLiteral("pg-admin"));
    admin.Open(PostgresAdminSettings());
    // FORCE lets the drop go through even while other sessions are still connected.
    admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
  } catch (const DatabaseError& error) {
    ADD_FAILURE() << error.what();
  }
}

QString TestDatabases::legacy_path() const { return dir_.path() + QStringLiteral("/legacy.db"); }

ConnectionSettings TestDatabases::legacy_settings() const {
  return SqliteFileSettings(legacy_path());
}

void TestDatabases::LoadLegacy(const QString& script) {
  // Opened on first use and kept for later calls.
  if (!legacy_) {
    legacy_ = std::make_unique<Connection>(QStringLiteral("test-legacy"));
    ConnectionSettings settings = legacy_settings();
    legacy_->Open(settings);
  }
  legacy_->ExecScript(ReadScript(script));
}

void TestDatabases::ExecTarget(const QString& script) { target_->ExecScript(ReadScript(script)); }

std::vector<QStringList> TestDatabases::TargetRows(const QString& sql) {
  QSqlQuery query = target_->NewQuery();
  // ErrorOf builds the error; it is thrown here.
  if (!query.exec(sql)) throw target_->ErrorOf(query, QStringLiteral("test query"));
  std::vector<QStringList> rows;
  while (query.next()) {
    QStringList row;
    for (int i = 0; i < query.record().count(); ++i) {
      const QVariant value = query.value(i);
      // SQL NULL becomes "<null>", and any other value is read through ReadAsString.
      row << (value.isNull() ? QStringLiteral("<null>") : ReadAsString(value));
    }
    rows.push_back(row);
  }
  return rows;
}

QString TestDatabases::TargetValue(const QString& sql) {
  const auto rows = TargetRows(sql);
  // Returns "<no row>" for an empty result or a zero-column row; otherwise the first cell, e.g.
  // rows {{"3","x"}} give "3".
  if (rows.empty() || rows.front().isEmpty()) return QStringLiteral("<no row>");
  return rows.front().front();
}

}  // namespace seaimport::testing
