#pragma once

#include <QChar>
#include <QString>

namespace seaimport {

// The word of one digit character ("one" for '1'); the empty text for '0' and for a non-digit.
QString EnglishDigit(QChar digit);

// The words of one three-digit group ("125" reads "one hundred and twenty five"). index is the
// group's place from 1 (billions) to 4 (units): only the units group joins tens and units with
// "-". first says that no higher group has been written, so no " and " goes in front.
QString GroupToWords(const QString& group, int index, bool first);

// A value from 0 to 999999999999.99 in lower-case English words, the two decimals read as a
// whole number after " point ". Blanks of the joining texts add up where they meet, as on the
// printed documents. A value outside that range gives the empty text.
QString NumberToWords(double value);

// NumberToWords for printing: "ZERO" for exactly 0, else the words in capitals, trimmed, with
// one blank appended.
QString AmountInWords(double value);

}  // namespace seaimport
