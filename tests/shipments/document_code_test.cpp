/*
 * Checks that DocumentCounterCode joins the prefix, the four-digit year and the zero-padded month,
 * e.g. SI with 2008-03-15 gives SI200803, including for the date 1899-12-30.
 */
#include "shipments/document_code.h"

#include <gtest/gtest.h>

namespace seaimport {
namespace {

TEST(DocumentCounterCodeTest, PutsYearAndTwoDigitMonthAfterThePrefix) {
  const struct {
    const char* prefix;
    QDate date;
    const char* code;
  } cases[] = {
      {"SI", QDate(2008, 3, 15), "SI200803"},  {"SI", QDate(2008, 9, 30), "SI200809"},
      {"SI", QDate(2008, 10, 1), "SI200810"},  {"BA", QDate(2005, 11, 2), "BA200511"},
      {"BP", QDate(2005, 12, 31), "BP200512"}, {"SI", QDate(1899, 12, 30), "SI189912"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DocumentCounterCode(c.prefix, c.date), c.code);
  }
}

}  // namespace
}  // namespace seaimport
