#pragma once

#include <QString>

namespace seaimport {

class NameBook;

// Legacy codes (customer ids, employee codes, vessel ids, fee codes) turned into the names that
// the target stores, from the answers of the name book. A blank code gives the empty name without
// a query. A code that resolves nowhere is logged with the label of the column being filled, and
// the code itself stands in for the name, so the conversion always goes on. Codes are compared
// exactly, spaces included.

QString LookupCustomerName(NameBook& names, const QString& label, const QString& code);
QString LookupEmployeeName(NameBook& names, const QString& label, const QString& code);
QString LookupDeptNameByCode(NameBook& names, const QString& label, const QString& code);
// Keyed by the employee's name, not the code; falls back to the name.
QString LookupDeptNameByName(NameBook& names, const QString& label, const QString& name);
QString LookupBranchName(NameBook& names, const QString& label, const QString& code);
// No log line and no fallback: an unknown vessel gives the empty name.
QString LookupVesselName(NameBook& names, const QString& code);
QString LookupFeeName(NameBook& names, const QString& code);

// True when the code, without surrounding blanks and control characters, is empty.
bool IsBlankCode(const QString& code);

}  // namespace seaimport
