#pragma once

#include "demo/legacy_codes.h"

namespace seaimport {

class Connection;
class DemoRandom;

// The legacy customer types and about count customers: shipping lines first, then forwarders,
// traders, brokers, yards and truckers with Chinese names, plus the duplicates that legacy data
// carries (two short names used twice, one id used twice). Records the ids in codes.
void WriteLegacyCustomers(Connection& legacy, DemoRandom& random, int count, LegacyCodes& codes);

}  // namespace seaimport
