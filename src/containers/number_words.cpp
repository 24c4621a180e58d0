#include "containers/number_words.h"

#include <array>

namespace seaimport {
namespace {

constexpr double kLargest = 999999999999.99;

const std::array<const char*, 10> kTeens = {"ten",      "eleven",  "twelve",  "thirteen",
                                            "fourteen", "fifteen", "sixteen", "seventeen",
                                            "eighteen", "nineteen"};
const std::array<const char*, 10> kTens = {"",      "",      "twenty",  "thirty", "forty",
                                           "fifty", "sixty", "seventy", "eighty", "ninety"};
const std::array<const char*, 4> kScaleWords = {" billion ", " million ", " thousand ", ""};

// The value in hundredths, rounded with halves away from zero. A binary double cannot hold most
// decimal fractions: 1.005 is stored as 1.00499999999999989..., and rounding that exact binary
// value (what QString::number(value, 'f', 2) and printf do) gives 1.00 although the amount was
// written as 1.005. Every decimal of at most 15 significant digits survives the trip through a
// double, so the value is first read back at 15 significant digits, which recovers the decimal
// that was meant and drops arithmetic noise, and that decimal is rounded in integers.
qint64 RoundToHundredths(double value) {
  const QString scientific = QString::number(value, 'e', 14);  // d.dddddddddddddde±xx
  const qint64 mantissa = (scientific.left(1) + scientific.mid(2, 14)).toLongLong();
  const int exponent = scientific.mid(scientific.indexOf(QLatin1Char('e')) + 1).toInt();
  // value * 100 == mantissa * 10^(exponent - 12); the range check keeps exponent below 12.
  const int shift = 12 - exponent;
  if (shift > 15) return 0;  // below 0.005: less than half a hundredth
  qint64 divisor = 1;
  for (int i = 0; i < shift; ++i) divisor *= 10;
  const qint64 hundredths = mantissa / divisor;
  return 2 * (mantissa % divisor) >= divisor ? hundredths + 1 : hundredths;
}

int DigitValue(QChar digit) { return digit.unicode() - '0'; }

}  // namespace

QString EnglishDigit(QChar digit) {
  static const std::array<const char*, 10> kDigits = {"",     "one", "two",   "three", "four",
                                                      "five", "six", "seven", "eight", "nine"};
  if (digit < QLatin1Char('0') || digit > QLatin1Char('9')) return {};
  return QString::fromLatin1(kDigits[DigitValue(digit)]);
}

QString GroupToWords(const QString& group, int index, bool first) {
  const QChar hundreds = group.at(0);
  const QChar tens = group.at(1);
  const QChar units = group.at(2);

  QString words;
  if (tens == QLatin1Char('0')) {
    words = EnglishDigit(units);
  } else if (tens == QLatin1Char('1')) {
    words = QString::fromLatin1(kTeens[DigitValue(units)]);
  } else {
    words = QString::fromLatin1(kTens[DigitValue(tens)]);
    if (units != QLatin1Char('0')) {
      words += (index == 4 ? QStringLiteral("-") : QStringLiteral(" ")) + EnglishDigit(units);
    }
  }

  const bool has_hundreds = hundreds != QLatin1Char('0');
  if (!words.isEmpty() && has_hundreds) {
    words = EnglishDigit(hundreds) + QStringLiteral(" hundred and ") + words;
  } else if (!words.isEmpty() && !first) {
    words = QStringLiteral(" and ") + words;
  } else if (words.isEmpty() && has_hundreds) {
    words = EnglishDigit(hundreds) + QStringLiteral(" hundred ");
  }
  return words;
}

QString NumberToWords(double value) {
  if (!(value >= 0.0 && value <= kLargest)) return {};  // also refuses NaN

  const qint64 hundredths = RoundToHundredths(value);
  const QString integer_digits =
      QStringLiteral("%1").arg(hundredths / 100, 12, 10, QLatin1Char('0'));
  const QString decimal_digits =
      QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));

  QString words;
  bool first = true;
  for (int index = 1; index <= 4; ++index) {
    const QString group = integer_digits.mid((index - 1) * 3, 3);
    if (group == QLatin1String("000")) continue;
    words += GroupToWords(group, index, first) + QString::fromLatin1(kScaleWords[index - 1]);
    first = false;
  }
  if (words.isEmpty()) words = QStringLiteral("zero");

  const QString decimal_words = GroupToWords(QLatin1Char('0') + decimal_digits, 1, true);
  if (decimal_words.isEmpty()) return words;
  return (words + QStringLiteral(" point ") + decimal_words).trimmed();
}

QString AmountInWords(double value) {
  if (value == 0.0) return QStringLiteral("ZERO");
  QString words = NumberToWords(value);
  // Only a to z change: toUpper() would also change letters outside ASCII.
  for (QChar& c : words) {
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
  }
  return words.trimmed() + QLatin1Char(' ');
}

}  // namespace seaimport
