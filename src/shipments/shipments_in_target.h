#pragma once

#include <QSet>
#include <QString>

namespace seaimport {

class Workspace;

// What the shipment conversion does with a queried legacy shipment that the target already holds
// (its BSNO is a 委托编号 of t_op_seai), as after a run that was stopped and is now run again.
enum class ExistingShipments {
  kImportAgain,  // insert it once more under a new key, as every run does by default
  kSkip,         // leave it out
};

// The BSNOs of the legacy shipments queried into busicard that the target already holds. Reads
// the target in a few requests (a few hundred keys each) and leaves busicard where it stands.
QSet<QString> QueriedShipmentsInTarget(Workspace& ws);

// How many of the queried shipments (rows of busicard) are in `in_target`.
int CountQueriedShipmentsIn(Workspace& ws, const QSet<QString>& in_target);

}  // namespace seaimport
