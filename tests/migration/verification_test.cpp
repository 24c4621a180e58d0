/*
 * Checks that VerifyShipments and VerifyMasterData compare the legacy data with the migrated
 * target on every engine. After a full demo migration, the first test expects no mismatches. The
 * second test edits the target by hand: it removes one header, duplicates another, raises a charge
 * and deletes one fee code. It then expects exactly one mismatch for each of these changes.
 * Flatten turns mismatches into string rows, so gtest can compare and print whole lists.
 */
#include "migration/verification.h"

#include <gtest/gtest.h>

#include "migration/demo_migration.h"

namespace seaimport {
namespace {

using Mismatches = std::vector<std::vector<std::string>>;

// Each row is key, check, legacy value, target value, in that order.
Mismatches Flatten(const std::vector<Mismatch>& mismatches) {
  Mismatches rows;
  for (const Mismatch& m : mismatches) {
    rows.push_back({m.key.toStdString(), m.check.toStdString(), m.legacy.toStdString(),
                    m.target.toStdString()});
  }
  return rows;
}

using VerificationTest = testing::DemoMigrationTest;

TEST_P(VerificationTest, ACleanMigrationHasNoMismatches) {
  RunAll();

  EXPECT_EQ(Flatten(VerifyShipments(*ws_, kAllShipments)), Mismatches{});
  EXPECT_EQ(Flatten(VerifyMasterData(*ws_)), Mismatches{});
}

TEST_P(VerificationTest, FindsAMissingADuplicatedAndAChangedShipmentAndAMissingFee) {
  RunAll();
  // Three shipments with charges: the first loses its header, the second gets a second header,
  // the third a charge 10 higher.
  const std::vector<QStringList> shipments = db_->TargetRows(
      QStringLiteral("select s.委托编号, min(f.CH_ID) from t_op_seai s join t_ch_fee f "
                     "on f.编号 = s.编号 group by s.委托编号 order by s.委托编号"));
  // Three distinct shipments that own charges are needed, one for each change below.
  ASSERT_GE(shipments.size(), 3u);
  const QString missing = shipments[0][0];
  const QString duplicated = shipments[1][0];
  const QString changed = shipments[2][0];
  // The charge sum is read before the change so the expected legacy and target values can be
  // computed.
  const QString before = db_->TargetValue(
      QStringLiteral("select sum(金额) from t_ch_fee f join t_op_seai s on f.编号 = s.编号 "
                     "where s.委托编号 = '%1'")
          .arg(changed));
  // From here the target is edited directly, behind the workspace: one header is deleted, a second
  // header with 编号 X1 is added, one charge is raised by 10 and the smallest fee code is removed.
  db_->ExecTarget(QStringLiteral("delete from t_op_seai where 委托编号 = '%1'").arg(missing));
  db_->ExecTarget(
      QStringLiteral("insert into t_op_seai (编号, 委托编号) values ('X1', '%1')").arg(duplicated));
  db_->ExecTarget(
      QStringLiteral("update t_ch_fee set 金额 = 金额 + 10 where CH_ID = %1").arg(shipments[2][1]));
  db_->ExecTarget(
      QStringLiteral("delete from t_code_fee where 代码 = (select min(代码) from t_code_fee)"));
  // Counted after the deletion, so the legacy side holds one row more.
  const QString fees = db_->TargetValue(QStringLiteral("select count(*) from t_code_fee"));

  const std::vector<Mismatch> found = VerifyShipments(*ws_, kAllShipments);
  // The original key of the duplicated shipment is read after X1 exists, so that it is excluded
  // from the query.
  const QString duplicate_key =
      db_->TargetValue(QStringLiteral("select 编号 from t_op_seai where 委托编号 = '%1' and "
                                      "编号 <> 'X1'")
                           .arg(duplicated));

  // Counts appear as legacy 1 against target 0, or 2 with both 编号 keys listed. Sums are printed
  // with two decimals, e.g. 100 becomes "100.00" against "110.00".
  Mismatches expected = {
      {missing.toStdString(), "shipments by 委托编号", "1", "0"},
      {duplicated.toStdString(), "shipments by 委托编号", "1",
       "2 (编号 " + duplicate_key.toStdString() + ", X1)"},
      {changed.toStdString(), "sum of 金额",
       QString::number(before.toDouble(), 'f', 2).toStdString(),
       QString::number(before.toDouble() + 10, 'f', 2).toStdString()},
  };
  // Both sides are sorted, so the test does not depend on the order VerifyShipments reports in.
  std::sort(expected.begin(), expected.end());
  Mismatches actual = Flatten(found);
  std::sort(actual.begin(), actual.end());
  EXPECT_EQ(actual, expected);
  // Master data is checked by row count per table, which is fees + 1 in the legacy data against
  // fees in the target.
  EXPECT_EQ(
      Flatten(VerifyMasterData(*ws_)),
      (Mismatches{{"t_code_fee", "rows", std::to_string(fees.toInt() + 1), fees.toStdString()}}));
}

SEAIMPORT_ON_EVERY_ENGINE(VerificationTest);

}  // namespace
}  // namespace seaimport
