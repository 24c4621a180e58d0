/*
 * Runs the workspace's shipment query box against a legacy database holding three busicard rows,
 * and checks that writes are refused while plain selects run. The database is always SQLite, and
 * it is also PostgreSQL, reached directly and through ODBC, when more than one test engine is
 * available. For PostgreSQL the fixture builds the schema, seeds the rows and writes a qarn85
 * entry to aliases.ini before ws_.Connect runs. Tests call QueryShipments, then read the rows
 * through ws_.busicard and the messages through log_.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>

#include "db/connection.h"
#include "db/database_error.h"
#include "db/schema_scripts.h"
#include "support/test_databases.h"
#include "workspace/workspace.h"

namespace seaimport::testing {
namespace {

// The two PostgreSQL routes use the same server settings, one through its own driver and one
// through ODBC.
enum class Source { kSqlite, kPostgres, kPostgresOdbc };

std::string SourceName(Source source) {
  switch (source) {
    case Source::kSqlite:
      return "SQLite";
    case Source::kPostgres:
      return "PostgreSQL";
    case Source::kPostgresOdbc:
      return "PostgreSQLThroughOdbc";
  }
  return {};
}

// SQLite is always tested, and the two PostgreSQL routes are added only when TestEngines reports
// more than one engine.
std::vector<Source> Sources() {
  std::vector<Source> sources{Source::kSqlite};
  if (TestEngines().size() > 1) {
    sources.push_back(Source::kPostgres);
    sources.push_back(Source::kPostgresOdbc);
  }
  return sources;
}

const char kShipments[] =
    "INSERT INTO busicard (BSNO, TRADETYPE, PERIOD) VALUES "
    "('IMP000001', 'IMP', '200801'), ('IMP000002', 'IMP', '200801'), "
    "('IMP000003', 'IMP', '200801')";

// A legacy database on the chosen engine, reached as the alias qarn85 of the test's
// configuration directory, with three shipments.
class SourceQueryTest : public ::testing::TestWithParam<Source> {
 protected:
  // log_ and progress_ are declared before ws_, so they are built before the workspace that is
  // given them.
  SourceQueryTest() : ws_(log_, progress_) {
    if (GetParam() == Source::kSqlite) {
      db_.LoadLegacy(QString::fromLatin1(kShipments));
    } else {
      pg_ = std::make_unique<PostgresDatabase>();
      Connection legacy(QStringLiteral("legacy-setup"));
      legacy.Open(pg_->settings());
      CreateLegacySchema(legacy);
      legacy.Exec(QString::fromLatin1(kShipments));
      // The ODBC section packs server, port and database into a connection string under Database,
      // while the PostgreSQL section gives them as separate keys. Both fill %1 to %4 in the same
      // order (host, port, name, user), even though %4 comes first in the ODBC text.
      WriteAliases(GetParam() == Source::kPostgres
                       ? QStringLiteral("Driver=PostgreSQL\nServer=%1:%2\nDatabase=%3\n"
                                        "User Name=%4\n")
                             .arg(pg_->settings().host)
                             .arg(pg_->settings().port)
                             .arg(pg_->name(), pg_->settings().user)
                       : QStringLiteral("Driver=ODBC\nUser Name=%4\nDatabase=DRIVER={PostgreSQL "
                                        "Unicode};SERVER=%1;PORT=%2;DATABASE=%3\n")
                             .arg(pg_->settings().host)
                             .arg(pg_->settings().port)
                             .arg(pg_->name(), pg_->settings().user));
    }
    ws_.Connect(db_.config_dir());
  }

  // A failed open ends only this helper through ASSERT_TRUE, not the constructor that calls it.
  void WriteAliases(const QString& section) {
    QFile file(db_.config_dir() + QStringLiteral("/aliases.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write((QStringLiteral("[qarn85]\n") + section).toUtf8());
  }

  // Runs an unrestricted select through the same query path, so the count shows whether the seeded
  // three rows survived.
  int Shipments() {
    ws_.QueryShipments(QStringLiteral("select * from busicard"));
    return ws_.busicard.RecordCount();
  }

  TestDatabases db_;
  std::unique_ptr<PostgresDatabase> pg_;
  RecordingLog log_;
  RecordingProgress progress_;
  Workspace ws_;
};

// Every way of writing through the query box that an operator, or a query pasted from elsewhere,
// might take: each is refused, and the legacy data stays as it was.
TEST_P(SourceQueryTest, WritesSeveralStatementsAndSettingTricksAreRefused) {
  const bool postgres = GetParam() != Source::kSqlite;
  std::vector<QString> attempts = {
      QStringLiteral("delete from busicard where bsno='IMP000002'"),
      QStringLiteral("update busicard set PERIOD='199901'"),
      QStringLiteral("select * from busicard; delete from busicard"),
      QStringLiteral("select 1;\n/* then */ delete from busicard where bsno='IMP000001'"),
      QStringLiteral("commit; delete from busicard"),
      QStringLiteral("insert into busicard (BSNO) values ('X')"),
  };
  // PostgreSQL adds attempts that try to switch off read-only mode or that hide a write inside a
  // statement shaped like a select.
  if (postgres) {
    attempts.insert(
        attempts.end(),
        {QStringLiteral("select set_config('default_transaction_read_only', 'off', false)"),
         QStringLiteral("select set_config('transaction_read_only', 'off', false)"),
         QStringLiteral("SET TRANSACTION READ WRITE"),
         QStringLiteral("with gone as (delete from busicard returning *) select * from gone"),
         QStringLiteral("delete from busicard returning *")});
  }
  int refused = 0;
  for (const QString& attempt : attempts) {
    // Only a set_config attempt may come back without an error, and any other attempt that reaches
    // the next line fails the test.
    try {
      ws_.QueryShipments(attempt);
      // A setting trick that returns a row must still leave no way to write afterwards.
      EXPECT_TRUE(attempt.startsWith(QStringLiteral("select set_config")))
          << attempt.toStdString() << " was run";
    } catch (const DatabaseError& error) {
      // Each refusal must be reported against the busicard dataset.
      ++refused;
      EXPECT_EQ(error.dataset(), QStringLiteral("busicard")) << attempt.toStdString();
    }
    // A write after the attempt, in the same session, is refused as well.
    EXPECT_THROW(ws_.QueryShipments(QStringLiteral("delete from busicard")), DatabaseError);
  }
  // At most the two set_config attempts may run, so PostgreSQL's 11 attempts need at least 9
  // refusals and SQLite's 6 need at least 4.
  EXPECT_GE(refused, int(attempts.size()) - 2);
  EXPECT_EQ(Shipments(), 3);
}

TEST_P(SourceQueryTest, AQueryWithATrailingSemicolonOrCommentRuns) {
  // The semicolon inside the quoted literal and the one inside the line comment must not split the
  // statement, and a lone trailing semicolon is accepted.
  ws_.QueryShipments(QStringLiteral("select * from busicard where bsno <> 'a;b' -- all;\n;"));
  EXPECT_EQ(ws_.busicard.RecordCount(), 3);
  // The last log line is the total-count message for the 3 rows.
  EXPECT_EQ(log_.lines.last(), QStringLiteral("共计3条数据"));
}

// Each instantiation is named through SourceName, so test names end in SQLite, PostgreSQL or
// PostgreSQLThroughOdbc.
INSTANTIATE_TEST_SUITE_P(Sources, SourceQueryTest, ::testing::ValuesIn(Sources()),
                         [](const auto& info) { return SourceName(info.param); });

}  // namespace
}  // namespace seaimport::testing
