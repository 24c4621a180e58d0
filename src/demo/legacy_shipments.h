#pragma once

#include "demo/legacy_codes.h"

namespace seaimport {

class Connection;
class DemoRandom;

// count legacy shipments (busicard) with their container lines (bscntrqty), charges (carriage)
// and settlement lines (stlitems), written one shipment at a time. Most are inbound shipments
// of January 2008, the rest lie between December 2007 and March 2008. The first shipments
// always show the irregular values the conversions must handle, so even a small demo has them.
void WriteLegacyShipments(Connection& legacy, DemoRandom& random, const LegacyCodes& codes,
                          int count);

}  // namespace seaimport
