#include "shipments/week_of_year.h"

#include <gtest/gtest.h>

namespace seaimport {
namespace {

struct WeekCase {
  QDate date;
  int week;
};

class WeekOfYearTest : public testing::TestWithParam<WeekCase> {};

TEST_P(WeekOfYearTest, CountsMondayToSundayWeeks) {
  EXPECT_EQ(WeekOfYear(GetParam().date), GetParam().week)
      << GetParam().date.toString(Qt::ISODate).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Dates, WeekOfYearTest,
    testing::Values(
        // 1 January belongs to the previous year's count.
        WeekCase{QDate(2008, 1, 1), 53}, WeekCase{QDate(2007, 1, 1), 53},
        WeekCase{QDate(2006, 1, 1), 53}, WeekCase{QDate(2001, 1, 1), 54},
        // Week 1 starts on 2 January and ends on the first Sunday after 1 January.
        WeekCase{QDate(2008, 1, 2), 1}, WeekCase{QDate(2008, 1, 6), 1},
        WeekCase{QDate(2008, 1, 7), 2}, WeekCase{QDate(2007, 1, 2), 1},
        WeekCase{QDate(2006, 1, 2), 1},
        // Ends of years.
        WeekCase{QDate(2000, 12, 31), 53}, WeekCase{QDate(2006, 12, 31), 52},
        WeekCase{QDate(2008, 12, 31), 53}));

}  // namespace
}  // namespace seaimport
