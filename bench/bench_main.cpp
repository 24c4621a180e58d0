// Measures the shipment conversion against the fastest plain load of the same rows into the same
// engine, and the conversion's peak memory.
//
//   seaimport-bench [--engine sqlite|postgres|sqlserver] [--shipments N] [--seed S] [--skip-bulk]
//                   [--staff]
//
// --staff times the staff import at a realistic size (200 staff, 300 permissions, 20 attributes)
// instead of the shipment conversion.
//
// The servers are reached as bench_targets.h says.
#include <sys/resource.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>

#include "bench_targets.h"
#include "bulk_load.h"
#include "db/connection.h"
#include "db/database_error.h"
#include "db/schema_scripts.h"
#include "demo/demo_generator.h"
#include "masterdata/customer_import.h"
#include "masterdata/fee_name_import.h"
#include "masterdata/staff_import.h"
#include "migration/conversion_run.h"
#include "staff_import_bench.h"
#include "summary_cost.h"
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
  const QString engine_option = options.value(QStringLiteral("engine"));
  const Engine engine = engine_option == QStringLiteral("postgres")    ? Engine::kPostgres
                        : engine_option == QStringLiteral("sqlserver") ? Engine::kSqlServer
                                                                       : Engine::kSqlite;
  const QByteArray engine_name = EngineName(engine).toUtf8();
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

  const BenchTarget target = FreshTarget(engine, path, QStringLiteral("target"));
  const ConnectionSettings& target_settings = target.settings;
  {
    Connection reference(QStringLiteral("reference"));
    reference.Open(target_settings);
    WriteTargetReferenceRows(reference);
  }
  WriteFile(path + QStringLiteral("/aliases.ini"),
            QStringLiteral("[qarn85]\nDriver=SQLite\nDatabase=legacy.db\n"));
  WriteFile(path + QStringLiteral("/server.ini"), target.server_ini);

  if (options.isSet(QStringLiteral("staff"))) {
    Connection legacy(QStringLiteral("legacy"));
    legacy.Open(SqliteFileSettings(path + QStringLiteral("/legacy.db")));
    Connection staff_target(QStringLiteral("target"));
    staff_target.Open(target_settings);
    const StaffImportTiming timing = TimeStaffImport(legacy, staff_target, path);
    std::printf("engine=%s staff_import_s=%.2f permission_rows=%lld\n", engine_name.constData(),
                timing.seconds, static_cast<long long>(timing.permission_rows));
    staff_target.Close();
    DropTarget(target);
    return 0;
  }

  CountingLog log;
  NoProgress progress;
  double convert_seconds = 0;
  SummaryCost summary_cost;
  {
    Workspace ws(log, progress);
    ws.Connect(path);
    ImportStaff(ws);
    ImportCustomers(ws);
    ImportFeeNames(ws);
    ws.QueryShipments(QStringLiteral("select * from busicard"));
    // Through the entry point of the window and the command line, summary included.
    timer.restart();
    const ConversionOutcome outcome = RunConversion(ws, ConversionOf(ConversionId::kShipments));
    convert_seconds = timer.nsecsElapsed() / 1e9;
    if (outcome.error) std::rethrow_exception(outcome.error);
    summary_cost = MeasureSummaryCost(outcome.summary, path);
  }
  const double peak_mb = PeakMegabytes();
  const double rate = shipments / convert_seconds;
  std::printf(
      "engine=%s shipments=%d generate_s=%.1f convert_s=%.2f rate=%.0f/s log_lines=%d "
      "peak_rss_mb=%.0f\n",
      engine_name.constData(), shipments, generate_seconds, convert_seconds, rate, log.lines,
      peak_mb);
  std::printf("engine=%s summary_record_s=%.4f summary_report_s=%.4f summary_share=%.2f%%\n",
              engine_name.constData(), summary_cost.record_seconds, summary_cost.report_seconds,
              100 * (summary_cost.record_seconds + summary_cost.report_seconds) / convert_seconds);
  std::fflush(stdout);

  if (!options.isSet(QStringLiteral("skip-bulk"))) {
    const BenchTarget bulk = FreshTarget(engine, path, QStringLiteral("bulk"));
    double bulk_seconds = 0;
    qint64 rows = 0;
    Connection converted(QStringLiteral("converted"));
    converted.Open(target_settings);
    // One table at a time keeps the copy in memory small; only the writing is timed.
    for (const char* table : {"t_op_seai", "t_op_ctn", "t_ch_fee", "t_ch_fee_do", "t_ch_balance"}) {
      const TableRows table_rows = ReadTable(converted, QString::fromLatin1(table));
      rows += qint64(table_rows.rows.size());
      bulk_seconds += BulkLoad(bulk.settings, {table_rows});
    }
    converted.Close();
    const double bulk_rate = shipments / bulk_seconds;
    std::printf("engine=%s bulk_rows=%lld bulk_s=%.2f bulk_rate=%.0f/s ratio=%.3f\n",
                engine_name.constData(), static_cast<long long>(rows), bulk_seconds, bulk_rate,
                rate / bulk_rate);
    DropTarget(bulk);
  }
  DropTarget(target);
  return 0;
}

}  // namespace
}  // namespace seaimport::bench

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addOption({QStringLiteral("engine"), QStringLiteral("sqlite, postgres or sqlserver"),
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
