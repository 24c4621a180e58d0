/*
 * Checks that LogTimeStamp writes a moment as the locale's short date and long time with no zone
 * name, for a UTC moment and for one at a +8 hour offset.
 */
#include "workspace/log_time_stamp.h"

#include <gtest/gtest.h>

namespace seaimport {
namespace {

TEST(LogTimeStampTest, ShortDateAndLongTimeWithoutAZoneName) {
  const QDateTime utc(QDate(2026, 12, 16), QTime(2, 2, 7), Qt::UTC);
  const QDateTime offset(QDate(2008, 1, 9), QTime(14, 5, 9), Qt::OffsetFromUTC, 8 * 3600);
  struct Case {
    const char* locale;
    QDateTime moment;
    const char* text;
  };
  // The offset moment keeps its own wall-clock time rather than being converted to UTC, so
  // 14:05:09 at +8 prints as 14:05:09 in both zh_CN and de_DE.
  const Case cases[] = {
      {"en_US", utc, "12/16/26 2:02:07 AM"},
      {"zh_CN", utc, "2026/12/16 02:02:07"},
      {"zh_CN", offset, "2008/1/9 14:05:09"},
      {"de_DE", offset, "09.01.08 14:05:09"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LogTimeStamp(QLocale(QString::fromLatin1(c.locale)), c.moment),
              QString::fromUtf8(c.text))
        << c.locale;
  }
}

}  // namespace
}  // namespace seaimport
