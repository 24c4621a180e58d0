// Measures the shipment conversion against the fastest plain load of the same rows into the same
// engine, and the conversion's peak memory.
//
//   seaimport-bench [--engine sqlite|postgres|sqlserver] [--shipments N] [--seed S] [--skip-bulk]
//                   [--cache-lookups]
//                   [--staff] [--latency MS,MS,... [--repeat R] [--proxy-limit-s S]]
//
// --staff times the staff import at a realistic size (200 staff, 300 permissions, 20 attributes)
// instead of the shipment conversion. --latency converts instead on a server engine as if it stood
// across a network with each round trip given (0: reached directly), R times each, and says where
// the time goes (see latency_table.h).
//
// The servers are reached as bench_targets.h says.
#include <sys/resource.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "bench_targets.h"
#include "bulk_load.h"
#include "db/connection.h"
#include "db/database_error.h"
#include "db/schema_scripts.h"
#include "demo/demo_generator.h"
#include "latency_table.h"
#include "shipment_conversion.h"
#include "staff_import_bench.h"
#include "summary_cost.h"
#include "text_file.h"

namespace seaimport::bench {
namespace {

// On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes. It is the process's
// peak so far, so it also covers data generation and anything run before the call.
double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// Loads a whole table into memory, with column names in the order the select returns them, and
// throws DatabaseError if the select fails. Forward-only lets the driver drop rows once they are
// read.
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

// The order of steps matters. The legacy data and aliases.ini are made first. The latency path
// then returns before any target is made here, because it builds its own per run. Otherwise a
// target is created and either timed by the staff import or converted and compared with a plain
// bulk load.
int Run(const QCommandLineParser& options) {
  const QString engine_option = options.value(QStringLiteral("engine"));
  // Any other value, including a misspelling, silently selects SQLite.
  const Engine engine = engine_option == QStringLiteral("postgres")    ? Engine::kPostgres
                        : engine_option == QStringLiteral("sqlserver") ? Engine::kSqlServer
                                                                       : Engine::kSqlite;
  const QByteArray engine_name = EngineName(engine).toUtf8();
  const int shipments = options.value(QStringLiteral("shipments")).toInt();
  // legacy.db, aliases.ini, server.ini and SQLite target files all live here, and are removed when
  // `dir` is destroyed at the end of Run.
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
  WriteTextFile(path + QStringLiteral("/aliases.ini"),
                QStringLiteral("[qarn85]\nDriver=SQLite\nDatabase=legacy.db\n"));

  // The SQLite check comes after generation, so --latency with SQLite still spends the generation
  // time before failing.
  if (options.isSet(QStringLiteral("latency"))) {
    if (engine == Engine::kSqlite) {
      throw DatabaseError(QStringLiteral("--latency needs a server: postgres or sqlserver"));
    }
    LatencyOptions latency;
    // Each comma-separated value becomes one table row. A non-number parses as 0, which means
    // connecting directly. For example, "0,2,10" yields three rows.
    for (const QString& round_trip : options.value(QStringLiteral("latency")).split(',')) {
      latency.round_trips_ms << round_trip.toDouble();
    }
    // --repeat 0 or a negative value still gives one run.
    latency.repeat = std::max(1, options.value(QStringLiteral("repeat")).toInt());
    latency.proxy_limit_seconds = options.value(QStringLiteral("proxy-limit-s")).toInt();
    PrintLatencyTable(engine, path, shipments, latency);
    return 0;
  }

  const BenchTarget target = FreshTarget(engine, path, QStringLiteral("target"));
  const ConnectionSettings& target_settings = target.settings;
  {
    // Reference rows are written over their own connection, which closes before the conversion
    // starts.
    Connection reference(QStringLiteral("reference"));
    reference.Open(target_settings);
    WriteTargetReferenceRows(reference);
  }
  // The conversion and the staff import find the target through this file.
  WriteTextFile(path + QStringLiteral("/server.ini"), target.server_ini);

  // The staff path times only the staff import against the fresh target, then drops it. No
  // conversion runs.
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

  // No watch is passed, so no requests are observed here, unlike the latency path.
  const TimedConversion conversion =
      ConvertShipments(path, nullptr, options.isSet(QStringLiteral("cache-lookups")));
  const double convert_seconds = conversion.seconds;
  const SummaryCost summary_cost = MeasureSummaryCost(conversion.summary, path);
  const double peak_mb = PeakMegabytes();
  // Shipments per conversion second: 20000 shipments in 40 s gives 500/s.
  const double rate = shipments / convert_seconds;
  std::printf(
      "engine=%s shipments=%d generate_s=%.1f convert_s=%.2f rate=%.0f/s log_lines=%d "
      "peak_rss_mb=%.0f\n",
      engine_name.constData(), shipments, generate_seconds, convert_seconds, rate,
      conversion.log_lines, peak_mb);
  // The summary share is the summary cost as a percentage of the whole conversion: 0.1 s recording
  // plus 0.05 s reporting in 10 s gives 1.50%.
  std::printf("engine=%s summary_record_s=%.4f summary_report_s=%.4f summary_share=%.2f%%\n",
              engine_name.constData(), summary_cost.record_seconds, summary_cost.report_seconds,
              100 * (summary_cost.record_seconds + summary_cost.report_seconds) / convert_seconds);
  // Flushing makes the conversion figures visible before the bulk phase, which can be long or
  // fail.
  std::fflush(stdout);

  // The rows the conversion wrote are read back from the target and written into a second fresh
  // target. Only the five listed tables are copied.
  if (!options.isSet(QStringLiteral("skip-bulk"))) {
    const BenchTarget bulk = FreshTarget(engine, path, QStringLiteral("bulk"));
    double bulk_seconds = 0;
    qint64 rows = 0;
    Connection converted(QStringLiteral("converted"));
    converted.Open(target_settings);
    // One table at a time keeps the copy in memory small; only the writing is timed.
    for (const char* table : {"t_op_seai", "t_op_ctn", "t_ch_fee", "t_ch_fee_do", "t_ch_balance"}) {
      // Each table's rows are freed at the end of their iteration, before the next table is read.
      const TableRows table_rows = ReadTable(converted, QString::fromLatin1(table));
      rows += qint64(table_rows.rows.size());
      bulk_seconds += BulkLoad(bulk.settings, {table_rows});
    }
    converted.Close();
    // Dividing by shipments rather than rows keeps both rates in one unit. The ratio therefore
    // equals bulk_seconds / convert_seconds: 8 s bulk against 40 s conversion gives 0.200.
    const double bulk_rate = shipments / bulk_seconds;
    std::printf("engine=%s bulk_rows=%lld bulk_s=%.2f bulk_rate=%.0f/s ratio=%.3f\n",
                engine_name.constData(), static_cast<long long>(rows), bulk_seconds, bulk_rate,
                rate / bulk_rate);
    DropTarget(bulk);
  }
  // For SQLite this does nothing; the file goes with the temporary directory.
  DropTarget(target);
  return 0;
}

}  // namespace
}  // namespace seaimport::bench

// Only DatabaseError is turned into a message on stderr and exit code 1.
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
  parser.addOption({QStringLiteral("cache-lookups"),
                    QStringLiteral("read each looked-up name once per run, as --cache-lookups")});
  parser.addOption({QStringLiteral("staff"), QStringLiteral("time the staff import instead")});
  parser.addOption({QStringLiteral("latency"),
                    QStringLiteral("round trips in ms to convert at, on a server engine"),
                    QStringLiteral("ms,ms,...")});
  parser.addOption({QStringLiteral("repeat"), QStringLiteral("runs per round trip"),
                    QStringLiteral("r"), QStringLiteral("3")});
  parser.addOption({QStringLiteral("proxy-limit-s"),
                    QStringLiteral("seconds after which the latency proxy stops by itself"),
                    QStringLiteral("s"), QStringLiteral("3600")});
  // process() handles --help and rejects unknown options by exiting before Run.
  parser.process(app);
  try {
    return seaimport::bench::Run(parser);
  } catch (const seaimport::DatabaseError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
