#pragma once

#include <QString>

namespace seaimport {

class Workspace;

// Legacy codes (customer ids, employee codes, vessel ids, fee codes) turned into the names that
// the target stores. A blank code gives the empty name without a query. A code that resolves
// nowhere is logged with the label of the column being filled, and the code itself stands in for
// the name, so the conversion always goes on. Codes are compared exactly, spaces included.

QString LookupCustomerName(Workspace& ws, const QString& label, const QString& code);
QString LookupEmployeeName(Workspace& ws, const QString& label, const QString& code);
QString LookupDeptNameByCode(Workspace& ws, const QString& label, const QString& code);
// Keyed by the employee's name, not the code; falls back to the name.
QString LookupDeptNameByName(Workspace& ws, const QString& label, const QString& name);
QString LookupBranchName(Workspace& ws, const QString& label, const QString& code);
// No log line and no fallback: an unknown vessel gives the empty name.
QString LookupVesselName(Workspace& ws, const QString& code);
QString LookupFeeName(Workspace& ws, const QString& code);

// True when the code, without surrounding blanks and control characters, is empty.
bool IsBlankCode(const QString& code);

}  // namespace seaimport
