/*
 * Turns the QVariants that drivers return into the legacy types. A null reads as a fixed default,
 * and a value that cannot be read throws a DatabaseError carrying the ValueSource. Date-time text
 * goes through a hand parser that accepts only the ISO forms, and dates are formatted back by
 * hand, with Qt used only for years the hand formatter refuses.
 */
#include "db/value_reading.h"

#include <QDateTime>
#include <cstdio>
#include <optional>

#include "db/database_error.h"

namespace seaimport {
namespace {

// Marked noreturn, so a reader's branch that ends in this call needs no return of its own.
[[noreturn]] void Unreadable(const QVariant& value, const char* as, const ValueSource& source) {
  throw DatabaseError(QStringLiteral("'%1' is not a valid %2 value").arg(value.toString(), as),
                      source.dataset, source.column);
}

bool IsNull(const QVariant& value) { return !value.isValid() || value.isNull(); }

// "yyyy-MM-dd", optionally followed by " HH:mm[:ss[.zzz]]" or "T...": the forms drivers and
// legacy files hold. Parsed by hand: QDateTime::fromString costs a time-zone lookup per call, and
// the conversion reads a date per charge and per settlement line.
std::optional<WallClock> ParseIsoDateTime(const QString& text) {
  // Reads exactly length digits starting at from; any position past the end or any non-digit
  // fails, and out is written only on success.
  auto number = [&text](int from, int length, int* out) {
    int value = 0;
    for (int i = from; i < from + length; ++i) {
      if (i >= text.size() || !text[i].isDigit()) return false;
      value = value * 10 + text[i].digitValue();
    }
    *out = value;
    return true;
  };
  // The time parts start at zero, so a bare date reads as midnight.
  int year, month, day, hour = 0, minute = 0, second = 0, msec = 0;
  if (text.size() < 10 || text[4] != '-' || text[7] != '-' || !number(0, 4, &year) ||
      !number(5, 2, &month) || !number(8, 2, &day)) {
    return std::nullopt;
  }
  if (text.size() > 10) {
    // Anything after the date must be a separator and at least hours and minutes: "2008-01-05
    // 08:30" passes, while "2008-01-05 8:30" and "2008-01-05 " fail.
    if ((text[10] != ' ' && text[10] != 'T') || text.size() < 16 || text[13] != ':' ||
        !number(11, 2, &hour) || !number(14, 2, &minute)) {
      return {};
    }
    if (text.size() > 16 && (text[16] != ':' || !number(17, 2, &second))) return {};
    if (text.size() > 19) {
      // A zone suffix such as "Z" or "+08:00" after the seconds is not accepted.
      if (text[19] != '.') return {};
      const int digits = int(text.size()) - 20;
      // One to three fraction digits are scaled to milliseconds: ".5" gives 5 and then 500, and
      // ".05" gives 50.
      if (digits < 1 || digits > 3 || !number(20, digits, &msec)) return {};
      for (int i = digits; i < 3; ++i) msec *= 10;
    }
  }
  const QDate date(year, month, day);
  const QTime time(hour, minute, second, msec);
  // Range checks are left to QDate and QTime, so "2008-02-30" or "24:00" returns nothing.
  if (!date.isValid() || !time.isValid()) return {};
  return WallClock(date, time);
}

}  // namespace

QString ReadAsString(const QVariant& value) {
  // The empty text, not a null QString: the drivers write a null QString as NULL, and a null read
  // as text is written back as the empty text (and is found again by Locate as such).
  if (IsNull(value)) return QStringLiteral("");
  switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
      // Fifteen significant digits, so a double 0.1 reads as "0.1" rather than with binary noise.
      return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
      return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      // Midnight reads as the date alone, and any other time to the second, with milliseconds
      // dropped.
      if (dt.time() == QTime(0, 0)) return dt.date().toString(Qt::ISODate);
      return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    default:
      return value.toString();
  }
}

qint64 ReadAsInteger(const QVariant& value, const ValueSource& source) {
  if (IsNull(value)) return 0;
  switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
      // Fractional values are rounded, not truncated: 2.6 reads as 3.
      return qRound64(value.toDouble());
    case QMetaType::Bool:
      return value.toBool() ? 1 : 0;
    case QMetaType::QString: {
      // Text is trimmed first, so " 12 " reads as 12 and blank text as 0, while "1.5" is an error.
      const QString text = value.toString().trimmed();
      if (text.isEmpty()) return 0;
      bool ok = false;
      const qint64 number = text.toLongLong(&ok);
      if (!ok) Unreadable(value, "integer", source);
      return number;
    }
    default: {
      bool ok = false;
      const qint64 number = value.toLongLong(&ok);
      if (!ok) Unreadable(value, "integer", source);
      return number;
    }
  }
}

double ReadAsFloat(const QVariant& value, const ValueSource& source) {
  if (IsNull(value)) return 0.0;
  if (value.metaType().id() == QMetaType::QString) {
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) return 0.0;
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok) Unreadable(value, "floating point", source);
    return number;
  }
  bool ok = false;
  const double number = value.toDouble(&ok);
  if (!ok) Unreadable(value, "floating point", source);
  return number;
}

WallClock ReadAsDateTime(const QVariant& value, const ValueSource& source) {
  if (IsNull(value)) return WallClock::DayZero();
  switch (value.metaType().id()) {
    case QMetaType::QDate:
      return WallClock(value.toDate());
    case QMetaType::QDateTime: {
      // Whatever zone a driver gave it, the stored value is the date and time it shows.
      const QDateTime dt = value.toDateTime();
      return WallClock(dt.date(), dt.time());
    }
    case QMetaType::QString: {
      const QString text = value.toString().trimmed();
      // Blank text reads like a null; any other text must match ParseIsoDateTime or it is an
      // error, and non-text types other than dates are errors too.
      if (text.isEmpty()) return WallClock::DayZero();
      if (const std::optional<WallClock> parsed = ParseIsoDateTime(text)) return *parsed;
      Unreadable(value, "date and time", source);
    }
    default:
      Unreadable(value, "date and time", source);
  }
}

QString DateText(const WallClock& value) {
  if (const std::optional<QByteArray> text = IsoDateText(value.date())) {
    return QString::fromLatin1(*text);
  }
  return value.date().toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<QByteArray> IsoDateText(QDate date, std::optional<QTime> time) {
  // The 32-character buffer holds the longest result (10 date characters plus 13 of time) and its
  // terminator.
  if (!date.isValid() || date.year() < 1 || date.year() > 9999) return std::nullopt;
  char text[32];
  int length =
      std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year(), date.month(), date.day());
  if (time) {
    length += std::snprintf(text + length, sizeof text - size_t(length), " %02d:%02d:%02d.%03d",
                            time->hour(), time->minute(), time->second(), time->msec());
  }
  return QByteArray(text, length);
}

}  // namespace seaimport
