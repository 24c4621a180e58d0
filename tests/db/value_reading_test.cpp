#include "db/value_reading.h"

#include <gtest/gtest.h>

namespace seaimport {
namespace {

// Dates are written by hand for speed; the text must stay the one Qt writes.
TEST(IsoDateTextTest, WritesWhatQtWrites) {
  const QDate dates[] = {QDate(1, 1, 1),      QDate(99, 2, 3),   QDate(999, 12, 31),
                         QDate(1899, 12, 30), QDate(2008, 1, 5), QDate(9999, 12, 31)};
  const QTime times[] = {QTime(0, 0), QTime(9, 5, 7, 3), QTime(23, 59, 59, 999)};
  for (const QDate& date : dates) {
    EXPECT_EQ(IsoDateText(date), date.toString(QStringLiteral("yyyy-MM-dd")).toLatin1());
    EXPECT_EQ(DateText(WallClock(date, QTime(12, 0))), date.toString(QStringLiteral("yyyy-MM-dd")));
    for (const QTime& time : times) {
      EXPECT_EQ(
          IsoDateText(date, time),
          QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1());
    }
  }
  // Outside 1..9999 Qt's own writing is used.
  EXPECT_EQ(IsoDateText(QDate(10000, 1, 1)), std::nullopt);
  EXPECT_EQ(IsoDateText(QDate(-1, 1, 1)), std::nullopt);
  EXPECT_EQ(IsoDateText(QDate()), std::nullopt);
}

}  // namespace
}  // namespace seaimport
