#pragma once

#include <QString>
#include <QVariant>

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

}  // namespace seaimport
