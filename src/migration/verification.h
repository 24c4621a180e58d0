#pragma once

#include <QString>
#include <vector>

namespace seaimport {

class Workspace;

// One difference between the legacy database and the target.
struct Mismatch {
  QString key;     // the legacy shipment (BSNO), or the target table of a master-data count
  QString check;   // what was compared
  QString legacy;  // what the legacy data gives
  QString target;  // what the target holds
};

// Compares each legacy shipment of `shipment_query` with the target: present exactly once by
// 委托编号; as many container lines of known types, charges and settlement lines as the legacy
// data gives; the same sums of 金额 and 结算金额. Reads both sides and changes neither.
std::vector<Mismatch> VerifyShipments(Workspace& ws, const QString& shipment_query);

// Compares the row counts of the reloaded master-data tables with what the reload rules give
// for the legacy rows.
std::vector<Mismatch> VerifyMasterData(Workspace& ws);

// The mismatches as a table with a header line, and their number on the last line.
QString MismatchTable(const std::vector<Mismatch>& mismatches);

}  // namespace seaimport
