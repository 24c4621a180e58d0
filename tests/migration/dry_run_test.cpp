#include "migration/dry_run.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

#include "db/connection.h"
#include "migration/demo_migration.h"
#include "migration/summary_report.h"

namespace seaimport {
namespace {

// Every row of every table of the target as text, tables by name and rows sorted.
QString Dump(Connection& target) {
  QStringList tables;
  if (target.dialect().engine() == Engine::kSqlServer) {
    // QODBC's table list (SQLTables) comes back empty through FreeTDS.
    QSqlQuery list = target.NewQuery();
    EXPECT_TRUE(list.exec(QStringLiteral("select name from sys.tables")));
    while (list.next()) tables << list.value(0).toString();
  } else {
    tables = target.database().tables();
  }
  tables.sort();
  QString dump;
  for (const QString& table : tables) {
    QSqlQuery query = target.NewQuery();
    EXPECT_TRUE(query.exec(QStringLiteral("select * from ") + table)) << table.toStdString();
    QStringList rows;
    while (query.next()) {
      QStringList cells;
      for (int i = 0; i < query.record().count(); ++i) {
        cells << (query.isNull(i) ? QStringLiteral("<null>") : query.value(i).toString());
      }
      rows << cells.join(QLatin1Char('|'));
    }
    rows.sort();
    dump += QStringLiteral("== %1 (%2 rows)\n").arg(table).arg(rows.size()) +
            rows.join(QLatin1Char('\n')) + QLatin1Char('\n');
  }
  if (target.dialect().engine() == Engine::kSqlServer) {
    // The identity counters, which a rollback does not undo either.
    QSqlQuery query = target.NewQuery();
    EXPECT_TRUE(query.exec(QStringLiteral(
        "select name, IDENT_CURRENT(name) from sys.tables where OBJECTPROPERTY(object_id, "
        "'TableHasIdentity') = 1 order by name")));
    while (query.next()) {
      dump += QStringLiteral("identity %1 at %2\n")
                  .arg(query.value(0).toString(),
                       query.isNull(1) ? QStringLiteral("<null>") : query.value(1).toString());
    }
  }
  if (target.dialect().engine() == Engine::kPostgres) {
    // The counters of the identity columns, which a rollback does not undo by itself.
    QSqlQuery query = target.NewQuery();
    EXPECT_TRUE(query.exec(
        QStringLiteral("select sequencename, last_value from pg_sequences order by sequencename")));
    while (query.next()) {
      dump += QStringLiteral("sequence %1 at %2\n")
                  .arg(query.value(0).toString(),
                       query.isNull(1) ? QStringLiteral("<null>") : query.value(1).toString());
    }
  }
  return dump;
}

// The summary without what depends on the clock or on the kind of run.
QJsonObject Facts(const ConversionSummary& summary) {
  QJsonObject facts = QJsonDocument::fromJson(SummaryJson(summary)).object();
  for (const char* key : {"started", "duration_ms", "records_per_second", "dry_run"}) {
    facts.remove(QLatin1String(key));
  }
  return facts;
}

// The log with the clock cut off the shipment conversion's first and last lines.
QStringList WithoutTimes(const QStringList& lines) {
  QStringList result;
  for (const QString& line : lines) {
    const qsizetype start = line.indexOf(QStringLiteral("开始时间"));
    if (start >= 0) {
      result << line.left(start);
    } else if (line.startsWith(QStringLiteral("全部业务数据导入完成,"))) {
      result << QStringLiteral("全部业务数据导入完成,");
    } else {
      result << line;
    }
  }
  return result;
}

using DryRunTest = testing::DemoMigrationTest;

std::vector<QJsonObject> AllFacts(const std::vector<ConversionSummary>& summaries) {
  std::vector<QJsonObject> facts;
  for (const ConversionSummary& summary : summaries) facts.push_back(Facts(summary));
  return facts;
}

TEST_P(DryRunTest, LeavesTheTargetAsItWasAndMatchesTheRealRunThatFollows) {
  const QString before = Dump(ws_->target);
  std::vector<QJsonObject> dry;
  {
    DryRun dry_run(*ws_);
    dry = AllFacts(RunAll());
  }
  const QStringList dry_log = log_.lines;
  EXPECT_EQ(Dump(ws_->target), before);
  EXPECT_FALSE(ws_->target.InTransaction());

  log_.lines.clear();
  const std::vector<QJsonObject> real = AllFacts(RunAll());

  EXPECT_EQ(WithoutTimes(log_.lines), WithoutTimes(dry_log));
  ASSERT_EQ(real.size(), dry.size());
  for (size_t i = 0; i < real.size(); ++i) {
    EXPECT_EQ(real[i], dry[i]) << QJsonDocument(real[i]).toJson().toStdString()
                               << QJsonDocument(dry[i]).toJson().toStdString();
  }
  // The real run did write what the dry run showed.
  EXPECT_NE(Dump(ws_->target), before);
  EXPECT_EQ(db_->TargetValue(QStringLiteral("select count(*) from t_op_seai")),
            QString::number(real.back()[QStringLiteral("rows_written")]
                                .toObject()[QStringLiteral("t_op_seai")]
                                .toObject()[QStringLiteral("inserted")]
                                .toInteger()));
}

// Asking per shipment with a shipment's statements sent together (the default), each statement
// sent on its own, or the snapshot of the lookups, which reads each name once per run: nothing
// changes the names meanwhile, so the rows, the log and the summaries are the same.
TEST_P(DryRunTest, BatchedUnbatchedAndSnapshotRunsGiveTheSameRowsAndLog) {
  struct Outcome {
    std::vector<QJsonObject> facts;
    QString rows;
    QStringList log;
  };
  const auto run = [this] {
    Outcome outcome;
    log_.lines.clear();
    DryRun dry_run(*ws_);
    outcome.facts = AllFacts(RunAll());
    outcome.rows = Dump(ws_->target);
    outcome.log = WithoutTimes(log_.lines);
    return outcome;
  };
  const Outcome batched = run();
  ws_->target.SetBatchesRequests(false);
  const Outcome unbatched = run();
  ws_->target.SetBatchesRequests(true);
  ws_->cache_lookups = true;
  const Outcome snapshot = run();
  for (const Outcome* other : {&unbatched, &snapshot}) {
    EXPECT_EQ(other->log, batched.log);
    EXPECT_EQ(other->facts, batched.facts);
    // The SQL Server test server does not rewind identity counters when the dry run rolls back,
    // so there the keys of a later run's rows differ from the first's.
    if (GetParam() != Engine::kSqlServer) EXPECT_EQ(other->rows, batched.rows);
  }
}

SEAIMPORT_ON_EVERY_ENGINE(DryRunTest);

}  // namespace
}  // namespace seaimport
