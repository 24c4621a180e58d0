/*
 * Turns a WallClock back into a QDateTime cell value or into text, rebuilding both from the stored
 * day number and milliseconds.
 */
#include "db/wall_clock.h"

#include <QDateTime>

namespace seaimport {

QVariant WallClock::ToVariant() const { return QDateTime(date(), time(), Qt::UTC); }

QString WallClock::ToString() const {
  const QString day = date().toString(QStringLiteral("yyyy-MM-dd"));
  if (msecs_ == 0) return day;
  return day + QLatin1Char(' ') + time().toString(QStringLiteral("HH:mm:ss.zzz"));
}

}  // namespace seaimport
