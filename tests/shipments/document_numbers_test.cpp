#include "shipments/document_numbers.h"

#include <gtest/gtest.h>

#include "db/database_error.h"
#include "support/test_databases.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

using namespace Qt::StringLiterals;

class DocumentNumbersTest : public ::testing::TestWithParam<testing::Engine> {};

TEST_P(DocumentNumbersTest, DrawsKeysAndNumbersFromTheTargetsCounters) {
  testing::TestDatabases db(GetParam());
  testing::RecordingLog log;
  testing::RecordingProgress progress;
  Workspace ws(log, progress);
  ws.Connect(db.config_dir());

  EXPECT_EQ(NewRecordId(ws), u"000000000001"_s);
  EXPECT_EQ(NewRecordId(ws), u"000000000002"_s);
  // One counter per prefix and month; the month always has two digits.
  EXPECT_EQ(NextDocumentNo(ws, u"SI"_s, QDate(2008, 10, 1)), u"SI2008100001"_s);
  EXPECT_EQ(NextDocumentNo(ws, u"SI"_s, QDate(2008, 10, 31)), u"SI2008100002"_s);
  EXPECT_EQ(NextDocumentNo(ws, u"SI"_s, QDate(2008, 9, 30)), u"SI2008090001"_s);
  EXPECT_EQ(NextDocumentNo(ws, u"BP"_s, QDate(2008, 10, 1)), u"BP2008100001"_s);
  EXPECT_EQ(db.TargetValue(u"select 当前值 from t_sys_no where 代码 = 'SI200810'"_s), u"2"_s);
}

TEST_P(DocumentNumbersTest, ANullKeyIsAnErrorNotAnEmptyKey) {
  if (GetParam() != testing::Engine::kPostgres) {
    GTEST_SKIP() << "the embedded target's procedures always return a key";
  }
  testing::TestDatabases db(GetParam());
  db.ExecTarget(
      u"CREATE OR REPLACE PROCEDURE p_id(INOUT str VARCHAR(12)) LANGUAGE plpgsql AS $$ "
      u"BEGIN str := NULL; END $$;"_s);
  testing::RecordingLog log;
  testing::RecordingProgress progress;
  Workspace ws(log, progress);
  ws.Connect(db.config_dir());
  try {
    NewRecordId(ws);
    FAIL() << "a null key was taken as text";
  } catch (const DatabaseError& error) {
    EXPECT_EQ(error.dataset(), u"p_id"_s);
    EXPECT_EQ(error.column(), u"str"_s);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentNumbersTest, ::testing::ValuesIn(testing::TestEngines()),
                         [](const auto& info) { return testing::EngineName(info.param); });

}  // namespace
}  // namespace seaimport
