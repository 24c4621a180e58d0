// Measures the shipment conversion against the fastest plain load of the same rows into the same
// engine, and the conversion's peak memory.
//
//   seaimport-bench [--engine sqlite|postgres] [--shipments N] [--seed S] [--skip-bulk] [--staff]
//
// --staff times the staff import at a realistic size (200 staff, 300 permissions, 20 attributes)
// instead of the shipment conversion.
//
// PostgreSQL is reached through SEAIMPORT_PG_HOST, SEAIMPORT_PG_PORT and SEAIMPORT_PG_USER (as the
// test script exports them).
#include <sys/resource.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>

#include "bulk_load.h"
#include "db/connection.h"
#include "db/database_error.h"
#include "db/schema_scripts.h"
#include "demo/demo_generator.h"
#include "masterdata/customer_import.h"
#include "masterdata/fee_name_import.h"
#include "masterdata/staff_import.h"
#include "shipments/shipment_import.h"
#include "staff_import_bench.h"
#include "workspace/workspace.h"

namespace seaimport::bench {
namespace {

class CountingLog : public OperatorLog {
 public:
  void Add(const QString&) override { ++lines; }
  int lines = 0;
};

class NoProgress : public Progress {
 public:
  void SetMaximum(int) override {}
  void SetPosition(int) override {}
  void Step() override {}
};

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

void WriteFile(const QString& path, const QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    throw DatabaseError(QStringLiteral("cannot write %1").arg(path));
  }
  file.write(text.toUtf8());
}

ConnectionSettings PostgresSettings(const QString& database) {
  ConnectionSettings settings;
  settings.engine = Engine::kPostgres;
  settings.host = qEnvironmentVariable("SEAIMPORT_PG_HOST", QStringLiteral("127.0.0.1"));
  settings.port = qEnvironmentVariableIntValue("SEAIMPORT_PG_PORT");
  settings.user = qEnvironmentVariable("SEAIMPORT_PG_USER", QStringLiteral("postgres"));
  settings.database = database;
  settings.description = QStringLiteral("benchmark PostgreSQL ") + database;
  return settings;
}

// A fresh, empty target with the schema: a SQLite file, or a new PostgreSQL database.
ConnectionSettings FreshTarget(bool postgres, const QString& dir, const QString& name) {
  ConnectionSettings settings;
  if (postgres) {
    const QString database =
        QStringLiteral("seaimport_bench_%1_%2").arg(name).arg(QCoreApplication::applicationPid());
    Connection admin(QStringLiteral("admin"));
    admin.Open(PostgresSettings(QStringLiteral("postgres")));
    admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
    admin.Exec(QStringLiteral("CREATE DATABASE %1").arg(database));
    settings = PostgresSettings(database);
  } else {
    settings = SqliteFileSettings(dir + QStringLiteral("/") + name + QStringLiteral(".db"));
  }
  Connection target(QStringLiteral("schema"));
  target.Open(settings);
  CreateTargetSchema(target);
  return settings;
}

void DropIfPostgres(const ConnectionSettings& settings) {
  if (settings.engine != Engine::kPostgres) return;
  Connection admin(QStringLiteral("admin"));
  admin.Open(PostgresSettings(QStringLiteral("postgres")));
  admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(settings.database));
}

TableRows ReadTable(Connection& connection, const QString& table) {
  TableRows rows{table, {}, {}};
  QSqlQuery query = connection.NewQuery();
  query.setForwardOnly(true);
  if (!query.exec(QStringLiteral("select * from ") + table)) {
    throw DatabaseError(QStringLiteral("cannot read %1").arg(table));
  }
  const QSqlRecord record = query.record();
  for (int i = 0; i < record.count(); ++i) rows.columns << record.fieldName(i);
  while (query.next()) {
    QVariantList row;
    row.reserve(record.count());
    for (int i = 0; i < record.count(); ++i) row << query.value(i);
    rows.rows.push_back(std::move(row));
  }
  return rows;
}

int Run(const QCommandLineParser& options) {
  const bool postgres = options.value(QStringLiteral("engine")) == QStringLiteral("postgres");
  const int shipments = options.value(QStringLiteral("shipments")).toInt();
  QTemporaryDir dir;
  const QString path = dir.path();

  QElapsedTimer timer;
  timer.start();
  {
    Connection legacy(QStringLiteral("legacy"));
    legacy.Open(SqliteFileSettings(path + QStringLiteral("/legacy.db")));
    CreateLegacySchema(legacy);
    GenerateLegacyData(legacy, {shipments, options.value(QStringLiteral("seed")).toUInt()});
  }
  const double generate_seconds = timer.nsecsElapsed() / 1e9;

  const ConnectionSettings target_settings = FreshTarget(postgres, path, QStringLiteral("target"));
  {
    Connection target(QStringLiteral("reference"));
    target.Open(target_settings);
    WriteTargetReferenceRows(target);
  }
  WriteFile(path + QStringLiteral("/aliases.ini"),
            QStringLiteral("[qarn85]\nDriver=SQLite\nDatabase=legacy.db\n"));
  const QString data_source =
      postgres ? QStringLiteral("%1:%2").arg(target_settings.host).arg(target_settings.port)
               : QStringLiteral("target.db");
  WriteFile(
      path + QStringLiteral("/server.ini"),
      QStringLiteral("[database]\nProvider=%1;\nPassword=;\nPersist Security Info=False;\n"
                     "User ID=%2;\nInitial Catalog=%3;\nData Source=%4\n")
          .arg(postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"),
               target_settings.user, postgres ? target_settings.database : QString(), data_source));

  if (options.isSet(QStringLiteral("staff"))) {
    Connection legacy(QStringLiteral("legacy"));
    legacy.Open(SqliteFileSettings(path + QStringLiteral("/legacy.db")));
    Connection target(QStringLiteral("target"));
    target.Open(target_settings);
    const StaffImportTiming timing = TimeStaffImport(legacy, target, path);
    std::printf("engine=%s staff_import_s=%.2f permission_rows=%lld\n",
                postgres ? "PostgreSQL" : "SQLite", timing.seconds,
                static_cast<long long>(timing.permission_rows));
    target.Close();
    DropIfPostgres(target_settings);
    return 0;
  }

  CountingLog log;
  NoProgress progress;
  double convert_seconds = 0;
  {
    Workspace ws(log, progress);
    ws.Connect(path);
    ImportStaff(ws);
    ImportCustomers(ws);
    ImportFeeNames(ws);
    ws.QueryShipments(QStringLiteral("select * from busicard"));
    timer.restart();
    ImportShipments(ws);
    convert_seconds = timer.nsecsElapsed() / 1e9;
  }
  const double peak_mb = PeakMegabytes();
  const double rate = shipments / convert_seconds;
  std::printf(
      "engine=%s shipments=%d generate_s=%.1f convert_s=%.2f rate=%.0f/s log_lines=%d "
      "peak_rss_mb=%.0f\n",
      postgres ? "PostgreSQL" : "SQLite", shipments, generate_seconds, convert_seconds, rate,
      log.lines, peak_mb);
  std::fflush(stdout);

  if (!options.isSet(QStringLiteral("skip-bulk"))) {
    const ConnectionSettings bulk_settings = FreshTarget(postgres, path, QStringLiteral("bulk"));
    double bulk_seconds = 0;
    qint64 rows = 0;
    Connection converted(QStringLiteral("converted"));
    converted.Open(target_settings);
    // One table at a time keeps the copy in memory small; only the writing is timed.
    for (const char* table : {"t_op_seai", "t_op_ctn", "t_ch_fee", "t_ch_fee_do", "t_ch_balance"}) {
      const TableRows table_rows = ReadTable(converted, QString::fromLatin1(table));
      rows += qint64(table_rows.rows.size());
      bulk_seconds += BulkLoad(bulk_settings, {table_rows});
    }
    converted.Close();
    const double bulk_rate = shipments / bulk_seconds;
    std::printf("engine=%s bulk_rows=%lld bulk_s=%.2f bulk_rate=%.0f/s ratio=%.3f\n",
                postgres ? "PostgreSQL" : "SQLite", static_cast<long long>(rows), bulk_seconds,
                bulk_rate, rate / bulk_rate);
    DropIfPostgres(bulk_settings);
  }
  DropIfPostgres(target_settings);
  return 0;
}

}  // namespace
}  // namespace seaimport::bench

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addOption({QStringLiteral("engine"), QStringLiteral("sqlite or postgres"),
                    QStringLiteral("engine"), QStringLiteral("sqlite")});
  parser.addOption({QStringLiteral("shipments"), QStringLiteral("legacy shipments to generate"),
                    QStringLiteral("n"), QStringLiteral("20000")});
  parser.addOption({QStringLiteral("seed"), QStringLiteral("demo data seed"), QStringLiteral("s"),
                    QStringLiteral("20080101")});
  parser.addOption({QStringLiteral("skip-bulk"), QStringLiteral("measure the conversion only")});
  parser.addOption({QStringLiteral("staff"), QStringLiteral("time the staff import instead")});
  parser.process(app);
  try {
    return seaimport::bench::Run(parser);
  } catch (const seaimport::DatabaseError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
