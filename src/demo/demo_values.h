#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace seaimport {

// The empty text as a value to write. Qt's SQL drivers write a null QString as null, and legacy
// data holds both, so the demo says which one it means.
inline const QString kEmptyText = QStringLiteral("");

// A date-time as the legacy schema stores it: the text 'YYYY-MM-DD HH:MM:SS'. Formatted by hand:
// the demo writes millions of them.
QString LegacyDateTime(const QDate& date, int seconds_of_day = 0);

// An amount kept in whole cents while it is computed, so that parts add up to their sum exactly,
// as a double with cents.
inline double Money(qint64 cents) { return double(cents) / 100.0; }

}  // namespace seaimport
