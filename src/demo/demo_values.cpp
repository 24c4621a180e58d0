/*
 * Formats legacy date-times into a fixed 19-character text without going through Qt's formatting.
 */
#include "demo/demo_values.h"

namespace seaimport {
namespace {

// Writes the lowest width digits from right to left; any higher digits are dropped.
void PutDigits(QChar* out, int value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    out[i] = QChar(u'0' + value % 10);
    value /= 10;
  }
}

}  // namespace

// seconds_of_day 30600 gives "08:30:00".
QString LegacyDateTime(const QDate& date, int seconds_of_day) {
  QString text(19, Qt::Uninitialized);
  QChar* out = text.data();
  PutDigits(out, date.year(), 4);
  out[4] = u'-';
  PutDigits(out + 5, date.month(), 2);
  out[7] = u'-';
  PutDigits(out + 8, date.day(), 2);
  out[10] = u' ';
  PutDigits(out + 11, seconds_of_day / 3600, 2);
  out[13] = u':';
  PutDigits(out + 14, seconds_of_day / 60 % 60, 2);
  out[16] = u':';
  PutDigits(out + 17, seconds_of_day % 60, 2);
  return text;
}

}  // namespace seaimport
