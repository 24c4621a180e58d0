#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>

#include "db/wall_clock.h"

namespace seaimport {

// Where a value comes from, for the error when it cannot be read as asked.
struct ValueSource {
  QString dataset;
  QString column;
};

// The legacy reading rules: a null reads as the empty text, 0, 0.0 or WallClock::DayZero(); a value
// that cannot be read in the asked way is a DatabaseError naming the dataset and the column.
QString ReadAsString(const QVariant& value);
qint64 ReadAsInteger(const QVariant& value, const ValueSource& source);
double ReadAsFloat(const QVariant& value, const ValueSource& source);
WallClock ReadAsDateTime(const QVariant& value, const ValueSource& source);

// The "YYYY-MM-DD" text that date columns of the target receive.
QString DateText(const WallClock& value);

// "yyyy-MM-dd", followed by " HH:mm:ss.zzz" when a time is given, as Qt writes them; nothing for
// a year outside 1..9999, which Qt writes its own way. Written by hand: Qt's formatting goes
// through the locale, at a cost the conversion pays for every date of every row.
std::optional<QByteArray> IsoDateText(QDate date, std::optional<QTime> time = std::nullopt);

}  // namespace seaimport
