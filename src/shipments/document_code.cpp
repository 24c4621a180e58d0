/*
 * Builds the counter name from the prefix, the year and the zero-padded month: "BA" and December
 * 2010 give "BA201012".
 */
#include "shipments/document_code.h"

namespace seaimport {

QString DocumentCounterCode(const QString& prefix, const QDate& date) {
  return prefix + QString::number(date.year()) +
         QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
}

}  // namespace seaimport
