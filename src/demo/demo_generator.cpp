/*
 * Builds a demo directory: the configuration files, a fresh SQLite legacy database filled from the
 * seed, and a target database with the target schema and its reference rows. The legacy connection
 * is closed before the target one opens. File errors here surface as DatabaseError.
 */
#include "demo/demo_generator.h"

#include <QDir>
#include <QFile>

#include "db/connection.h"
#include "db/connection_string.h"
#include "db/database_error.h"
#include "db/schema_scripts.h"
#include "demo/demo_random.h"
#include "demo/legacy_master_data.h"
#include "demo/legacy_shipments.h"

namespace seaimport {
namespace {

// Independent streams of one seed, so that the master data does not shift when the number of
// shipments changes the draws after it.
constexpr quint64 kMasterDataStream = 1;
constexpr quint64 kShipmentStream = 2;

// Truncate replaces an older file; failures to open, write or flush all throw with Qt's error
// text.
void WriteTextFile(const QString& path, const QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0 ||
      !file.flush()) {
    throw DatabaseError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
  }
}

// The main file and the companion files SQLite may leave beside it are removed together, so a new
// database never meets a stale journal; files that do not exist are skipped.
void RemoveDatabaseFiles(const QString& path) {
  for (const QString& suffix :
       {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
    QFile file(path + suffix);
    if (file.exists() && !file.remove()) {
      throw DatabaseError(
          QStringLiteral("Cannot replace %1: %2").arg(file.fileName(), file.errorString()));
    }
  }
}

}  // namespace

void GenerateLegacyData(Connection& legacy, const DemoOptions& options) {
  DemoRandom master_random(options.seed, kMasterDataStream);
  DemoRandom shipment_random(options.seed, kShipmentStream);
  // Any exception rolls the whole generation back before passing on, so the file never holds half
  // the data.
  legacy.BeginTrans();
  try {
    const LegacyCodes codes =
        WriteLegacyMasterData(legacy, master_random, 60 + options.shipments / 20);
    WriteLegacyShipments(legacy, shipment_random, codes, options.shipments);
    legacy.CommitTrans();
  } catch (...) {
    legacy.RollbackTrans();
    throw;
  }
}

void WriteDemo(const QString& dir, const DemoOptions& options) {
  if (!QDir().mkpath(dir)) throw DatabaseError(QStringLiteral("Cannot create %1").arg(dir));
  const QDir demo(dir);
  ConnectionSettings target_settings;
  // For SQLite, server.ini names target.db by a relative path, and any older target.db is removed
  // first.
  if (options.target == Engine::kSqlite) {
    WriteTextFile(demo.filePath(QStringLiteral("server.ini")),
                  QStringLiteral("[database]\nProvider=SQLite;\nPassword=;\n"
                                 "Persist Security Info=False;\nUser ID=;\nInitial Catalog=;\n"
                                 "Data Source=target.db\n"));
    const QString target_path = demo.filePath(QStringLiteral("target.db"));
    RemoveDatabaseFiles(target_path);
    target_settings = SqliteFileSettings(target_path);
  } else {
    // A server target is read from the server.ini already in dir and must be of the requested
    // engine.
    target_settings = TargetSettingsFromConfig(dir);
    if (target_settings.engine != options.target) {
      throw DatabaseError(
          QStringLiteral("init-demo: the %1 names no %2 target; write it for the %2 database "
                         "first")
              .arg(target_settings.description, EngineName(options.target)));
    }
  }
  WriteTextFile(demo.filePath(QStringLiteral("aliases.ini")),
                QStringLiteral("[qarn85]\nDriver=SQLite\nDatabase=legacy.db\n"));

  const QString legacy_path = demo.filePath(QStringLiteral("legacy.db"));
  RemoveDatabaseFiles(legacy_path);
  {
    Connection legacy(QStringLiteral("demo-legacy"));
    legacy.Open(SqliteFileSettings(legacy_path));
    // The source is only ever read, so it stays one self-contained file; a rollback journal
    // also makes the one big generating transaction cheaper than a write-ahead log.
    legacy.Exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    CreateLegacySchema(legacy);
    GenerateLegacyData(legacy, options);
  }

  Connection target(QStringLiteral("demo-target"));
  target.Open(target_settings);
  CreateTargetSchema(target);
  WriteTargetReferenceRows(target);
}

}  // namespace seaimport
