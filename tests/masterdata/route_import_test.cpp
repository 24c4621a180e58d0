/*
 * Checks that importing routes numbers the distinct legacy lane names from 1 in t_code_trade,
 * empties t_code_trade_map and leaves the route dataset closed. It also checks that a second run
 * numbers from 1 again and that an empty legacy table empties both tables.
 */
#include "masterdata/route_import.h"

#include "masterdata/masterdata_test.h"

namespace seaimport::testing {
namespace {

class RouteImportTest : public MasterDataTest {
 protected:
  std::vector<QStringList> Routes() {
    return Rows(QStringLiteral("select 航线代码, 航线 from t_code_trade order by 航线代码"));
  }
};

TEST_P(RouteImportTest, NumbersTheDistinctNamesFromOne) {
  db_.LoadLegacy(QStringLiteral("masterdata_codes.sql"));
  FillTarget();
  Connect();

  ImportRoutes(ws_);

  EXPECT_EQ(Routes(), (std::vector<QStringList>{
                          {"1", "日本线"}, {"2", "东南亚"}, {"3", "Japan"}, {"4", "japan"}}));
  EXPECT_EQ(Count(QStringLiteral("t_code_trade_map")), 0);
  EXPECT_FALSE(ws_.t_code_trade.Active());
}

TEST_P(RouteImportTest, ASecondRunNumbersFromOneAgain) {
  db_.LoadLegacy(QStringLiteral("masterdata_codes.sql"));
  Connect();
  ImportRoutes(ws_);
  // With 东南亚 gone the later names move down, so on the second run Japan takes 2 instead of leaving
  // that number free.
  db_.LoadLegacy(QStringLiteral("DELETE FROM LANE WHERE CNAME='东南亚';"));

  ImportRoutes(ws_);

  EXPECT_EQ(Routes(), (std::vector<QStringList>{{"1", "日本线"}, {"2", "Japan"}, {"3", "japan"}}));
}

TEST_P(RouteImportTest, AnEmptyLegacyTableEmptiesBothTables) {
  FillTarget();
  Connect();

  ImportRoutes(ws_);

  EXPECT_EQ(Count(QStringLiteral("t_code_trade")), 0);
  EXPECT_EQ(Count(QStringLiteral("t_code_trade_map")), 0);
}

SEAIMPORT_ON_EVERY_ENGINE(RouteImportTest);

}  // namespace
}  // namespace seaimport::testing
