/*
 * Checks on every engine that importing fee names rebuilds the target's t_code_fee with one row
 * per distinct Chinese name from the legacy accounts. It also checks that a second run starts from
 * scratch and that an empty legacy table empties the fees. Each test loads the legacy rows and
 * optionally fills the target before connecting, so the workspace opens on data already in place.
 */
#include "masterdata/fee_name_import.h"

#include "masterdata/masterdata_test.h"

namespace seaimport::testing {
namespace {

class FeeNameImportTest : public MasterDataTest {
 protected:
  std::vector<QStringList> Fees() {
    return Rows(
        QStringLiteral("select 代码, 中文名, 英文名, 默认币别, 海运, 空运, 标准 "
                       "from t_code_fee order by id"));
  }
};

TEST_P(FeeNameImportTest, CopiesOneFeePerChineseName) {
  db_.LoadLegacy(QStringLiteral("masterdata_codes.sql"));
  FillTarget();
  Connect();

  ImportFeeNames(ws_);

  // The second 海运费 is skipped whatever its code; the code plays no part in the test.
  EXPECT_EQ(Fees(), (std::vector<QStringList>{
                        {"OF", "海运费", "Ocean Freight", "USD", "1", "1", ""},
                        {"DOC", "文件费", "Documentation", "RMB", "1", "1", ""},
                        {"DOC", "单证费", "Doc Fee", "", "1", "1", ""},
                    }));
  // The fee dataset is left closed, so the workspace keeps no rows of it from before the import.
  EXPECT_FALSE(ws_.t_code_fee.Active());
}

TEST_P(FeeNameImportTest, ASecondRunConsidersEveryAccountAgain) {
  db_.LoadLegacy(QStringLiteral("masterdata_codes.sql"));
  Connect();
  ImportFeeNames(ws_);
  // With OF gone, the other 海运费 account supplies that name, so the second run keeps nothing of the
  // first.
  db_.LoadLegacy(QStringLiteral("DELETE FROM accounts WHERE ACCID='OF';"));

  ImportFeeNames(ws_);

  EXPECT_EQ(Fees(), (std::vector<QStringList>{
                        {"OF2", "海运费", "Sea Freight", "RMB", "1", "1", ""},
                        {"DOC", "文件费", "Documentation", "RMB", "1", "1", ""},
                        {"DOC", "单证费", "Doc Fee", "", "1", "1", ""},
                    }));
}

TEST_P(FeeNameImportTest, AnEmptyLegacyTableEmptiesTheFees) {
  FillTarget();
  Connect();

  ImportFeeNames(ws_);

  EXPECT_EQ(Count(QStringLiteral("t_code_fee")), 0);
}

SEAIMPORT_ON_EVERY_ENGINE(FeeNameImportTest);

}  // namespace
}  // namespace seaimport::testing
