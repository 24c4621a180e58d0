/*
 * Tests how record keys and document numbers are drawn from the target's stored procedures on each
 * engine. NewRecordId yields twelve-digit zero-padded keys, and NextDocumentNo yields prefix,
 * year, month and a four-digit counter kept per code in t_sys_no. One test makes p_id return NULL
 * and expects a DatabaseError that names the procedure and its parameter. The last test replaces
 * p_no_get with a procedure that appends to its input. This shows that each call receives the
 * previous output, batched or not, and that calls queued in a rolled-back transaction never run.
 */
#include "shipments/document_numbers.h"

#include <gtest/gtest.h>

#include "db/database_error.h"
#include "db/transaction.h"
#include "support/test_databases.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

class DocumentNumbersTest : public ::testing::TestWithParam<Engine> {};

TEST_P(DocumentNumbersTest, DrawsKeysAndNumbersFromTheTargetsCounters) {
  testing::TestDatabases db(GetParam());
  testing::RecordingLog log;
  testing::RecordingProgress progress;
  Workspace ws(log, progress);
  ws.Connect(db.config_dir());

  EXPECT_EQ(NewRecordId(ws), QStringLiteral("000000000001"));
  EXPECT_EQ(NewRecordId(ws), QStringLiteral("000000000002"));
  // One counter per prefix and month; the month always has two digits.
  EXPECT_EQ(NextDocumentNo(ws, QStringLiteral("SI"), QDate(2008, 10, 1)),
            QStringLiteral("SI2008100001"));
  EXPECT_EQ(NextDocumentNo(ws, QStringLiteral("SI"), QDate(2008, 10, 31)),
            QStringLiteral("SI2008100002"));
  EXPECT_EQ(NextDocumentNo(ws, QStringLiteral("SI"), QDate(2008, 9, 30)),
            QStringLiteral("SI2008090001"));
  EXPECT_EQ(NextDocumentNo(ws, QStringLiteral("BP"), QDate(2008, 10, 1)),
            QStringLiteral("BP2008100001"));
  EXPECT_EQ(db.TargetValue(QStringLiteral("select 当前值 from t_sys_no where 代码 = 'SI200810'")),
            QStringLiteral("2"));
}

TEST_P(DocumentNumbersTest, ANullKeyIsAnErrorNotAnEmptyKey) {
  // Only the server engines let the test replace the procedure.
  if (GetParam() == Engine::kSqlite) {
    GTEST_SKIP() << "the embedded target's procedures always return a key";
  }
  testing::TestDatabases db(GetParam());
  // p_id is replaced by a procedure whose output is always NULL.
  db.ExecTarget(GetParam() == Engine::kPostgres
                    ? QStringLiteral("CREATE OR REPLACE PROCEDURE p_id(INOUT str VARCHAR(12)) "
                                     "LANGUAGE plpgsql AS $$ BEGIN str := NULL; END $$;")
                    : QStringLiteral("ALTER PROCEDURE p_id @str NVARCHAR(12) = NULL OUTPUT AS "
                                     "BEGIN SET @str = NULL; END"));
  testing::RecordingLog log;
  testing::RecordingProgress progress;
  Workspace ws(log, progress);
  ws.Connect(db.config_dir());
  try {
    NewRecordId(ws);
    // Reaching this line means the NULL came back as a string.
    FAIL() << "a null key was taken as text";
  } catch (const DatabaseError& error) {
    // The error names the procedure as its dataset and its output parameter as its column.
    EXPECT_EQ(error.dataset(), QStringLiteral("p_id"));
    EXPECT_EQ(error.column(), QStringLiteral("str"));
  }
}

// "Num" carries each output into the next call, also when several calls go in one request and
// when a transaction that held calls is rolled back before they were sent.
TEST_P(DocumentNumbersTest, EachCallTakesThePreviousOutputAsItsInput) {
  if (GetParam() == Engine::kSqlite) {
    GTEST_SKIP() << "the embedded target's procedures read no input";
  }
  testing::TestDatabases db(GetParam());
  // A counter that appends to what it is given: its output tells what each call received.
  db.ExecTarget(GetParam() == Engine::kPostgres
                    ? QStringLiteral("CREATE OR REPLACE PROCEDURE p_no_get(code VARCHAR(8), INOUT "
                                     "num VARCHAR(12)) LANGUAGE plpgsql AS $$ BEGIN "
                                     "num := coalesce(num, '') || '1'; END $$;")
                    : QStringLiteral("ALTER PROCEDURE p_no_get @Code NVARCHAR(8) = NULL, @Num "
                                     "NVARCHAR(12) = NULL OUTPUT AS BEGIN "
                                     "SET @Num = ISNULL(RTRIM(@Num), N'') + N'1'; END"));
  // Batched mode puts several calls in one request; both modes must carry the value alike.
  for (const bool batched : {true, false}) {
    testing::RecordingLog log;
    testing::RecordingProgress progress;
    Workspace ws(log, progress);
    ws.Connect(db.config_dir());
    ws.target.SetBatchesRequests(batched);
    const QDate day(2008, 1, 5);
    // Blanks are trimmed so only the appended digits are compared.
    auto next = [&] { return NextDocumentNo(ws, QStringLiteral("BA"), day).toString().trimmed(); };
    // A fresh Workspace has no previous output, so the first call gets an empty input on each pass
    // of the loop.
    EXPECT_EQ(next(), QStringLiteral("1"));
    {
      Transaction transaction(ws.target);
      for (int i = 0; i < 3; ++i) next();
      transaction.Commit();
    }
    // The committed calls returned "11", "111" and "1111", so this call receives "1111".
    EXPECT_EQ(next(), QStringLiteral("11111")) << "batched: " << batched;
    {
      Transaction transaction(ws.target);
      next();
      next();
    }  // rolled back before anything was sent: the calls never ran
    // The two rolled-back calls must not advance the carried value: the input is still "11111".
    EXPECT_EQ(next(), QStringLiteral("111111")) << "batched: " << batched;
  }
}

SEAIMPORT_ON_EVERY_ENGINE(DocumentNumbersTest);

}  // namespace
}  // namespace seaimport
