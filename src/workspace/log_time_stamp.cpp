#include "workspace/log_time_stamp.h"

namespace seaimport {
namespace {

// The format without its time-zone fields ("t", and the longer "tt"... of newer Qt) and the blank
// that joined them; quoted literal text is kept as it is.
QString WithoutTimeZone(const QString& format) {
  QString result;
  bool quoted = false;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format.at(i);
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (quoted || c != QLatin1Char('t')) {
      result += c;
      continue;
    }
    while (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('t')) ++i;
    if (result.endsWith(QLatin1Char(' '))) {
      result.chop(1);
    } else if (i + 1 < format.size() && format.at(i + 1) == QLatin1Char(' ')) {
      ++i;
    }
  }
  return result;
}

}  // namespace

QString LogTimeStamp(const QLocale& locale, const QDateTime& moment) {
  return locale.toString(moment, locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') +
                                     WithoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

QString LogTimeStampNow() { return LogTimeStamp(QLocale::system(), QDateTime::currentDateTime()); }

}  // namespace seaimport
