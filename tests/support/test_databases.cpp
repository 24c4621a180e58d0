#include "support/test_databases.h"

#include <gtest/gtest.h>

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include "db/database_error.h"
#include "db/schema_scripts.h"
#include "db/value_reading.h"

namespace seaimport::testing {
namespace {

QString Env(const char* name) { return qEnvironmentVariable(name); }

ConnectionSettings PostgresAdminSettings() {
  ConnectionSettings settings;
  settings.engine = ConnectionSettings::Engine::kPostgres;
  settings.host = Env("SEAIMPORT_PG_HOST");
  settings.port = Env("SEAIMPORT_PG_PORT").toInt();
  settings.user =
      Env("SEAIMPORT_PG_USER").isEmpty() ? QStringLiteral("postgres") : Env("SEAIMPORT_PG_USER");
  settings.database = QStringLiteral("postgres");
  settings.connect_timeout_seconds = 10;
  settings.description = QStringLiteral("test PostgreSQL server");
  return settings;
}

void WriteFile(const QString& path, const QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    throw DatabaseError(QStringLiteral("cannot write %1").arg(path));
  }
  file.write(text.toUtf8());
}

QString ReadScript(const QString& script) {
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
  if (!Env("SEAIMPORT_PG_HOST").isEmpty() || !Env("SEAIMPORT_REQUIRE_PG").isEmpty()) {
    engines.push_back(Engine::kPostgres);
  }
  return engines;
}

std::string EngineName(Engine engine) {
  return engine == Engine::kSqlite ? "SQLite" : "PostgreSQL";
}

TestDatabases::TestDatabases(Engine target_engine) : engine_(target_engine) {
  if (!dir_.isValid()) throw DatabaseError(QStringLiteral("no temporary directory"));
  const QString dir = dir_.path();
  WriteFile(dir + QStringLiteral("/aliases.ini"),
            QStringLiteral("[qarn85]\nDriver=SQLite\nDatabase=legacy.db\n"));
  {
    Connection legacy(QStringLiteral("legacy-setup"));
    ConnectionSettings settings = legacy_settings();
    settings.read_only = false;
    legacy.Open(settings);
    CreateLegacySchema(legacy);
  }
  if (engine_ == Engine::kSqlite) {
    WriteFile(
        dir + QStringLiteral("/server.ini"),
        QStringLiteral("[database]\nProvider=SQLite;\nPassword=;\nPersist Security Info=False;\n"
                       "User ID=;\nInitial Catalog=;\nData Source=target.db\n"));
    target_settings_ = SqliteFileSettings(dir + QStringLiteral("/target.db"));
  } else {
    pg_ = std::make_unique<PostgresDatabase>();
    target_settings_ = pg_->settings();
    const QString host =
        target_settings_.host +
        (target_settings_.port > 0 ? QStringLiteral(":%1").arg(target_settings_.port) : QString());
    WriteFile(dir + QStringLiteral("/server.ini"),
              QStringLiteral("[database]\nProvider=PostgreSQL;\nPassword=;\n"
                             "Persist Security Info=False;\nUser ID=%1;\nInitial Catalog=%2;\n"
                             "Data Source=%3\n")
                  .arg(target_settings_.user, pg_->name(), host));
  }
  target_ = std::make_unique<Connection>(QStringLiteral("test-target"));
  target_->Open(target_settings_);
  CreateTargetSchema(*target_);
}

TestDatabases::~TestDatabases() {
  target_.reset();
  legacy_.reset();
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
  admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name_));
  admin.Exec(QStringLiteral("CREATE DATABASE %1").arg(name_));
  settings_ = PostgresAdminSettings();
  settings_.database = name_;
  settings_.description = QStringLiteral("test database %1").arg(name_);
}

PostgresDatabase::~PostgresDatabase() {
  try {
    Connection admin(QStringLiteral("pg-admin"));
    admin.Open(PostgresAdminSettings());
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
  if (!legacy_) {
    legacy_ = std::make_unique<Connection>(QStringLiteral("test-legacy"));
    ConnectionSettings settings = legacy_settings();
    legacy_->Open(settings);
  }
  legacy_->ExecScript(ReadScript(script));
}

void TestDatabases::ExecTarget(const QString& script) {
  if (target_->dialect().IsPostgres()) {
    target_->Exec(ReadScript(script));
  } else {
    target_->ExecScript(ReadScript(script));
  }
}

std::vector<QStringList> TestDatabases::TargetRows(const QString& sql) {
  QSqlQuery query(target_->database());
  if (!query.exec(sql)) {
    throw DatabaseError(QStringLiteral("test query failed: %1").arg(sql));
  }
  std::vector<QStringList> rows;
  while (query.next()) {
    QStringList row;
    for (int i = 0; i < query.record().count(); ++i) {
      const QVariant value = query.value(i);
      row << (value.isNull() ? QStringLiteral("<null>") : ReadAsString(value));
    }
    rows.push_back(row);
  }
  return rows;
}

QString TestDatabases::TargetValue(const QString& sql) {
  const auto rows = TargetRows(sql);
  if (rows.empty() || rows.front().isEmpty()) return QStringLiteral("<no row>");
  return rows.front().front();
}

}  // namespace seaimport::testing
