#pragma once

#include <QDate>
#include <QString>

namespace seaimport {

// The name of the target's counter that numbers documents of one kind and month: the prefix,
// the year and the two-digit month ("SI" and 15 March 2008 give "SI200803"). NextDocumentNo
// passes it to p_no_get as "Code".
QString DocumentCounterCode(const QString& prefix, const QDate& date);

}  // namespace seaimport
