#include <gtest/gtest.h>

#include "shipments/settlement_import.h"

namespace seaimport {
namespace {

TEST(SettlementAmountTest, AddsTheFourAmountsInExtendedPrecisionAndRoundsOnce) {
  const struct {
    double rmb_debit, rmb_credit, usd_debit, usd_credit, amount;
  } cases[] = {
      {100, 100, 0, 0, 200},  // debit and credit add with the same sign
      {0, 0, 0, 0, 0},
      {0, 50, 0, 0, 50},
      {0.1, 0.1, 0.7, 0.1, 1.0},           // 0.9999999999999999 when added in doubles
      {0.1, 0.1, 0.1, 0.3, 0.6},           // 0.6000000000000001 in doubles
      {1e16, 1, 1, 0, 10000000000000002},  // each 1 would be lost in doubles
      {-5, 5, 0.25, 0, 0.25},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SettlementAmount(c.rmb_debit, c.rmb_credit, c.usd_debit, c.usd_credit), c.amount)
        << c.rmb_debit << " " << c.rmb_credit << " " << c.usd_debit << " " << c.usd_credit;
  }
}

}  // namespace
}  // namespace seaimport
