#pragma once

#include <QSet>
#include <QString>

namespace seaimport {

class Workspace;

// The BSNOs of the legacy shipments queried into busicard that the target already holds. Reads
// the target in a few requests (a few hundred keys each) and leaves busicard where it stands.
QSet<QString> QueriedShipmentsInTarget(Workspace& ws);

// How many of the queried shipments (rows of busicard) are in `in_target`.
int CountQueriedShipmentsIn(Workspace& ws, const QSet<QString>& in_target);

}  // namespace seaimport
