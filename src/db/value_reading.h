#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace seaimport {

// Where a value comes from, for the error when it cannot be read as asked.
struct ValueSource {
  QString dataset;
  QString column;
};

// Date-times are kept without a time zone: the legacy data has none, and a local-time QDateTime
// costs a time-zone lookup whenever it is made.
QDateTime NaiveDateTime(const QDate& date, const QTime& time);

// Day 0 of the legacy date-time scale: what a null reads as.
QDateTime DateZero();

// The legacy reading rules: a null reads as the empty text, 0, 0.0 or DateZero(); a value that
// cannot be read in the asked way is a DatabaseError naming the dataset and the column.
QString ReadAsString(const QVariant& value);
qint64 ReadAsInteger(const QVariant& value, const ValueSource& source);
double ReadAsFloat(const QVariant& value, const ValueSource& source);
QDateTime ReadAsDateTime(const QVariant& value, const ValueSource& source);

// The "YYYY-MM-DD" text that date columns of the target receive.
QString DateText(const QDateTime& value);

}  // namespace seaimport
