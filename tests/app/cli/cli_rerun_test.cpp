#include <gtest/gtest.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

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
  // back the values of a rolled-back insert), sorted.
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
          cells << query.value(i).toString();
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
    QByteArray out;
    while (out.count('\n') < lines_before_kill && process->state() != QProcess::NotRunning) {
      process->waitForReadyRead(100);
      out += process->readAllStandardOutput();
    }
    process->kill();  // SIGKILL: no chance to finish the shipment it is writing
    process->waitForFinished(10000);
  }
  killed.RunToEnd({"shipments", "--query", kQuery, "--existing", "skip"});

  EXPECT_EQ(killed.Tables(), expected);
  EXPECT_TRUE(killed.last_error.contains(" skipped, 0 failed")) << killed.last_error.toStdString();
}

SEAIMPORT_ON_EVERY_ENGINE(CliRerunTest);

}  // namespace
}  // namespace seaimport::testing
