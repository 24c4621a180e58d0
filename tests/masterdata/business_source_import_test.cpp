/*
 * Tests ImportBusinessSources on every engine. It numbers the legacy sources from 1 into
 * t_code_source and copies each detail row into t_code_source_dl, duplicates and details of
 * unknown sources included. It leaves both workspace datasets closed and replaces an earlier run's
 * rows. With empty legacy tables it leaves both target tables empty.
 */
#include "masterdata/business_source_import.h"

#include "masterdata/masterdata_test.h"

namespace seaimport::testing {
namespace {

class BusinessSourceImportTest : public MasterDataTest {};

TEST_P(BusinessSourceImportTest, NumbersTheSourcesAndCopiesEveryDetail) {
  db_.LoadLegacy(QStringLiteral("masterdata_codes.sql"));
  FillTarget();
  Connect();

  ImportBusinessSources(ws_);

  EXPECT_EQ(Rows(QStringLiteral("select 代码, 业务来源 from t_code_source order by 代码")),
            (std::vector<QStringList>{{"1", "代理"}, {"2", "直客"}}));
  // Identical details stay twice; a detail of an unknown source is copied all the same.
  EXPECT_EQ(
      Rows(QStringLiteral("select 业务来源, 来源明细 from t_code_source_dl order by id")),
      (std::vector<QStringList>{{"代理", "日本代理"}, {"代理", "日本代理"}, {"网络", "官网"}}));
  EXPECT_FALSE(ws_.t_code_source.Active());
  EXPECT_FALSE(ws_.t_code_source_dl.Active());
}

TEST_P(BusinessSourceImportTest, ASecondRunReplacesTheFirst) {
  db_.LoadLegacy(QStringLiteral("masterdata_codes.sql"));
  Connect();
  ImportBusinessSources(ws_);

  ImportBusinessSources(ws_);

  // Still two sources and three details after two runs, so the second run replaced the first
  // rather than appending.
  EXPECT_EQ(Count(QStringLiteral("t_code_source")), 2);
  EXPECT_EQ(Count(QStringLiteral("t_code_source_dl")), 3);
}

// Only the target is filled, so the import reads empty legacy tables and must still leave both
// target tables empty after FillTarget.
TEST_P(BusinessSourceImportTest, EmptyLegacyTablesEmptyBothTables) {
  FillTarget();
  Connect();

  ImportBusinessSources(ws_);

  EXPECT_EQ(Count(QStringLiteral("t_code_source")), 0);
  EXPECT_EQ(Count(QStringLiteral("t_code_source_dl")), 0);
}

SEAIMPORT_ON_EVERY_ENGINE(BusinessSourceImportTest);

}  // namespace
}  // namespace seaimport::testing
