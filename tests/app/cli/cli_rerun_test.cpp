#include <gtest/gtest.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <csignal>

#include "db/connection.h"
#include "demo/demo_generator.h"
#include "support/test_databases.h"

namespace seaimport::testing {
namespace {

const char kQuery[] = "select * from busicard where TRADETYPE='IMP' order by BSNO";
constexpr int kShipments = 300;

// Every table a shipment writes, and the counters it draws its numbers from.
const char* const kTables[] = {"t_op_seai",    "t_op_ctn", "t_ch_fee", "t_ch_fee_do",
                               "t_ch_balance", "t_sys_id", "t_sys_no"};

// A legacy database of generated shipments and a target with its reference rows.
struct Migration {
  explicit Migration(Engine engine) : db(engine) {
    Connection legacy(QStringLiteral("legacy"));
    legacy.Open(db.legacy_settings());
    GenerateLegacyData(legacy, DemoOptions{kShipments, 7});
    Connection target(QStringLiteral("target"));
    target.Open(db.target_settings());
    WriteTargetReferenceRows(target);
  }

  QProcess* Start(const QStringList& arguments) {
    auto* process = new QProcess();
    process->start(QStringLiteral(SEAIMPORT_CLI_PATH),
                   QStringList{"--config", db.config_dir()} + arguments);
    return process;
  }

  void RunToEnd(const QStringList& arguments) {
    std::unique_ptr<QProcess> process(Start(arguments));
    ASSERT_TRUE(process->waitForFinished(120000));
    ASSERT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    last_error = QString::fromUtf8(process->readAllStandardError());
  }

  // The rows of every table, without the identity columns (a server's sequence does not give
  // back the values of a rolled-back insert), sorted, amounts to six decimals.
  std::vector<QStringList> Tables() {
    Connection target(QStringLiteral("check"));
    target.Open(db.target_settings());
    std::vector<QStringList> tables;
    for (const char* table : kTables) {
      QSqlQuery query = target.NewQuery();
      EXPECT_TRUE(query.exec(QStringLiteral("select * from %1").arg(table))) << table;
      QStringList rows;
      while (query.next()) {
        QStringList cells;
        for (int i = 0; i < query.record().count(); ++i) {
          const QString name = query.record().fieldName(i).toLower();
          if (name == QLatin1String("id") || name == QLatin1String("ch_id")) continue;
          // A server sums floating-point amounts in the order it finds the rows, which a
          // rolled-back insert can change: the last bits differ, the amounts do not.
          const QVariant value = query.value(i);
          cells << (value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'f', 6)
                                                        : value.toString());
        }
        rows << cells.join(QLatin1Char('|'));
      }
      rows.sort();
      tables.push_back(rows);
    }
    return tables;
  }

  TestDatabases db;
  QString last_error;
};

// Returns once the run has written `lines` lines of its log, or has ended.
void WaitForLogLines(QProcess& process, int lines) {
  QByteArray out;
  while (out.count('\n') < lines && process.state() != QProcess::NotRunning) {
    process.waitForReadyRead(100);
    out += process.readAllStandardOutput();
  }
}

class CliRerunTest : public ::testing::TestWithParam<Engine> {};

// A run killed at a random point and run again with --existing skip leaves the target as one
// whole run does: every shipment once, its balances booked once, every number drawn once.
TEST_P(CliRerunTest, AKilledRunRunAgainSkippingWhatIsInEndsAsOneRun) {
  Migration whole(GetParam());
  whole.RunToEnd({"shipments", "--query", kQuery});
  const std::vector<QStringList> expected = whole.Tables();
  ASSERT_GT(expected.front().size(), 100);

  Migration killed(GetParam());
  const int lines_before_kill = QRandomGenerator::global()->bounded(1, 120);
  SCOPED_TRACE("killed after " + std::to_string(lines_before_kill) + " log lines");
  {
    std::unique_ptr<QProcess> process(killed.Start({"shipments", "--query", kQuery}));
    WaitForLogLines(*process, lines_before_kill);
    process->kill();  // SIGKILL: no chance to finish the shipment it is writing
    process->waitForFinished(10000);
  }
  killed.RunToEnd({"shipments", "--query", kQuery, "--existing", "skip"});

  const std::vector<QStringList> tables = killed.Tables();
  for (size_t i = 0; i < std::size(kTables); ++i) {
    QStringList extra = tables[i], missing = expected[i];
    for (const QString& row : expected[i]) extra.removeOne(row);
    for (const QString& row : tables[i]) missing.removeOne(row);
    EXPECT_EQ(extra.join('\n').toStdString(), "")
        << kTables[i] << ": rows a single run does not write";
    EXPECT_EQ(missing.join('\n').toStdString(), "")
        << kTables[i] << ": rows of a single run that are missing";
  }
  EXPECT_TRUE(killed.last_error.contains(" skipped, 0 failed")) << killed.last_error.toStdString();
}

// The server ends the session mid-run: one message names the shipment being written, and the
// driver's complaints about statements it can no longer free stay away from the operator.
TEST(CliLostConnectionTest, IsOneMessageNamingTheShipment) {
  if (TestEngines().size() < 2) GTEST_SKIP() << "needs the PostgreSQL test server";
  Migration migration(Engine::kPostgres);
  std::unique_ptr<QProcess> process(migration.Start({"shipments", "--query", kQuery}));
  WaitForLogLines(*process, 20);
  Connection admin(QStringLiteral("admin"));
  admin.Open(migration.db.target_settings());
  admin.Exec(
      QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity "
                     "where datname = current_database() and pid <> pg_backend_pid()"));
  ASSERT_TRUE(process->waitForFinished(60000));
  const QString err = QString::fromUtf8(process->readAllStandardError());

  EXPECT_EQ(process->exitCode(), 1) << err.toStdString();
  EXPECT_TRUE(err.contains(QRegularExpression(
      "seaimport-cli: The connection to the target database was lost: .*\\(record IMP\\d+",
      QRegularExpression::DotMatchesEverythingOption)))
      << err.toStdString();
  EXPECT_FALSE(err.contains("Unable to free statement")) << err.toStdString();
}

// The server stops answering (its process is stopped) and later goes on: meanwhile the run says
// that it is waiting, and then that the answer came.
TEST(CliSilentServerTest, IsReportedWhileTheRunWaits) {
  if (TestEngines().size() < 2) GTEST_SKIP() << "needs the PostgreSQL test server";
  Migration migration(Engine::kPostgres);
  std::unique_ptr<QProcess> process(
      migration.Start({"--silence-notice", "1", "shipments", "--query", kQuery}));
  WaitForLogLines(*process, 20);
  Connection admin(QStringLiteral("admin"));
  admin.Open(migration.db.target_settings());
  QSqlQuery backends(admin.database());
  ASSERT_TRUE(
      backends.exec("select pid from pg_stat_activity where datname = current_database() "
                    "and pid <> pg_backend_pid()"));
  std::vector<qint64> pids;
  while (backends.next()) pids.push_back(backends.value(0).toLongLong());
  ASSERT_FALSE(pids.empty());
  for (qint64 pid : pids) ::kill(pid_t(pid), SIGSTOP);
  QByteArray err;
  for (int i = 0; i < 100 && !err.contains("no answer from the database for"); ++i) {
    process->waitForReadyRead(100);
    err += process->readAllStandardError();
  }
  for (qint64 pid : pids) ::kill(pid_t(pid), SIGCONT);
  ASSERT_TRUE(process->waitForFinished(120000));
  err += process->readAllStandardError();

  EXPECT_EQ(process->exitCode(), 0) << err.toStdString();
  EXPECT_TRUE(err.contains("seaimport-cli: no answer from the database for ")) << err.toStdString();
  EXPECT_TRUE(err.contains("seaimport-cli: the database answered again after "))
      << err.toStdString();
}

SEAIMPORT_ON_EVERY_ENGINE(CliRerunTest);

}  // namespace
}  // namespace seaimport::testing
