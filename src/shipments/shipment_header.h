#pragma once

#include <QString>

namespace seaimport {

class Workspace;

// Fills the row just inserted into t_op_seae from the current busicard row, resolving codes into
// names and drawing the job number, and posts it. The container columns get zeros here; the
// container summary overwrites them for a shipment with container lines.
void MapShipmentHeader(Workspace& ws, const QString& key);

}  // namespace seaimport
