#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace seaimport {

// `moment` in the locale's short date and long time format, as the operator's system writes a
// date and time: without the time-zone name that Qt's long time format carries on some platforms
// ("16 Dec 2026 02:02:07 UTC") and no operator's log has.
QString LogTimeStamp(const QLocale& locale, const QDateTime& moment);

// The current local date and time, in the system locale.
QString LogTimeStampNow();

}  // namespace seaimport
