#pragma once

namespace seaimport {

class Workspace;

// The business-data conversion: every legacy shipment queried into busicard becomes a new target
// shipment with its containers, container summary, charges, settlement lines and balances.
// Each shipment is written in one target transaction: on an error it is rolled back, the error
// (naming the legacy BSNO) ends the run, and the shipments committed before it stay. Expects
// busicard open; logs the start and end lines. When the workspace's existing_shipments is kSkip, a
// queried shipment that the target already holds is left out (the progress steps over it).
void ImportShipments(Workspace& ws);

}  // namespace seaimport
