#include <gtest/gtest.h>

#include "db/connection.h"
#include "db/database_error.h"
#include "support/test_databases.h"

namespace seaimport {
namespace {

// The server ends the session: whichever way a request goes out after that (one statement, or a
// batch of them), its error says that the connection was lost.
TEST(PostgresLostConnectionTest, EveryWayARequestGoesOutSaysTheConnectionWasLost) {
  if (testing::TestEngines().size() < 2) GTEST_SKIP() << "needs the PostgreSQL test server";
  testing::TestDatabases db(Engine::kPostgres);
  for (const bool as_batch : {false, true}) {
    Connection target(QStringLiteral("target"));
    target.Open(db.target_settings());
    target.Exec(QStringLiteral("select 1"));
    Connection admin(QStringLiteral("admin"));
    admin.Open(db.target_settings());
    admin.Exec(
        QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity "
                       "where datname = current_database() and pid <> pg_backend_pid()"));
    std::vector<BatchStatement> batch(1);
    batch.front().sql = QStringLiteral("select ?");
    batch.front().values = {1};
    batch.front().result_columns = 1;
    // The first request finds the session ended; the next finds no connection at all, which the
    // connection may know already.
    for (int attempt = 1; attempt <= 2; ++attempt) {
      try {
        if (as_batch) {
          target.SendBatch(batch, RequestKind::kSelect);
        } else {
          target.RunStatement(batch.front());
        }
        ADD_FAILURE() << "a request went out on a closed session";
      } catch (const DatabaseError& error) {
        const QString& message = error.message();
        EXPECT_TRUE(
            message.startsWith(QStringLiteral("The connection to the target database was lost")) ||
            (attempt > 1 && message == QStringLiteral("The target database is not connected")))
            << "attempt " << attempt << ": " << message.toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace seaimport
