#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <compare>

namespace seaimport {

// A date and a time of day as the legacy database and the target store them: in no time zone.
// Every legacy and target date-time, and every constant one is compared with, is of this type, so
// that no result depends on the time zone of the machine that runs a conversion. It does not
// convert to or from QDateTime implicitly: a local QDateTime next to a wall-clock value is exactly
// the mix this type exists to rule out.
class WallClock {
 public:
  WallClock() = default;
  explicit WallClock(const QDate& date, const QTime& time = QTime(0, 0))
      : day_(date.toJulianDay()), msecs_(time.msecsSinceStartOfDay()) {}

  // Day 0 of the legacy scale (1899-12-30 00:00): what a null date-time reads as.
  static WallClock DayZero() { return WallClock(QDate(1899, 12, 30)); }

  QDate date() const { return QDate::fromJulianDay(day_); }
  QTime time() const { return QTime::fromMSecsSinceStartOfDay(msecs_); }

  // The value of a cell: a QDateTime whose date and time of day are these. It is marked UTC only
  // because Qt shifts nothing for UTC and makes no time-zone lookup for it; readers take the date
  // and time apart again and never compare it with a local QDateTime.
  QVariant ToVariant() const;
  // "yyyy-MM-dd", or "yyyy-MM-dd HH:mm:ss.zzz" when the time of day is not midnight.
  QString ToString() const;

  friend auto operator<=>(const WallClock&, const WallClock&) = default;

 private:
  qint64 day_ = QDate(1899, 12, 30).toJulianDay();
  int msecs_ = 0;
};

}  // namespace seaimport
