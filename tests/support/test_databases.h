#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/connection_settings.h"
#include "workspace/operator_log.h"

namespace seaimport::testing {

// The target engines a parameterised test runs on: SQLite always, PostgreSQL when the test
// script has started a server (SEAIMPORT_PG_HOST), SQL Server when it has started the SQL
// Server-compatible test server (SEAIMPORT_SQLSERVER_PORT). With SEAIMPORT_REQUIRE_PG or
// SEAIMPORT_REQUIRE_SQLSERVER set, a missing server fails the tests instead of leaving them out.
std::vector<Engine> TestEngines();
// The engine's name as a test name part.
std::string TestName(Engine engine);

// Runs the tests of an engine-parameterised suite on every engine of TestEngines().
#define SEAIMPORT_ON_EVERY_ENGINE(Suite)                                        \
  INSTANTIATE_TEST_SUITE_P(                                                     \
      Engines, Suite, ::testing::ValuesIn(::seaimport::testing::TestEngines()), \
      [](const auto& info) { return ::seaimport::testing::TestName(info.param); })

// A fresh database on the test PostgreSQL server, dropped again at the end.
class PostgresDatabase {
 public:
  PostgresDatabase();
  ~PostgresDatabase();
  PostgresDatabase(const PostgresDatabase&) = delete;
  PostgresDatabase& operator=(const PostgresDatabase&) = delete;

  const QString& name() const { return name_; }
  const ConnectionSettings& settings() const { return settings_; }

 private:
  QString name_;
  ConnectionSettings settings_;
};

// A throwaway pair of databases for one test: a legacy SQLite file and a target on the chosen
// engine (a SQLite file, or a fresh PostgreSQL or SQL Server database dropped at the end), with
// server.ini and aliases.ini written into a temporary configuration directory. server.ini has
// the form production uses: a SQL Server target is reached through its SQLOLEDB.1 connection
// string and the FreeTDS ODBC driver.
class TestDatabases {
 public:
  explicit TestDatabases(Engine target_engine = Engine::kSqlite);
  ~TestDatabases();

  Engine engine() const { return engine_; }
  QString config_dir() const { return dir_.path(); }
  QString legacy_path() const;
  ConnectionSettings target_settings() const { return target_settings_; }
  ConnectionSettings legacy_settings() const;

  // Runs SQL on the legacy file (the schema is created first). `script` is SQL text, or the name
  // of a file in tests/fixtures.
  void LoadLegacy(const QString& script);
  // Runs SQL on the target.
  void ExecTarget(const QString& script);
  // The rows of a target query as text cells (null reads "<null>"), for assertions.
  std::vector<QStringList> TargetRows(const QString& sql);
  QString TargetValue(const QString& sql);

 private:
  Engine engine_;
  QTemporaryDir dir_;
  ConnectionSettings target_settings_;
  std::unique_ptr<PostgresDatabase> pg_;
  QString sqlserver_database_;  // a fresh database on the SQL Server test server
  std::unique_ptr<Connection> target_;
  std::unique_ptr<Connection> legacy_;
};

class RecordingLog : public OperatorLog {
 public:
  void Add(const QString& line) override { lines.append(line); }
  QStringList lines;
};

class RecordingProgress : public Progress {
 public:
  void SetMaximum(int value) override { maximum = value; }
  void SetPosition(int value) override { position = value; }
  void Step() override { ++position; }
  int maximum = 100;
  int position = 0;
};

}  // namespace seaimport::testing
