#pragma once

#include "demo/legacy_codes.h"

namespace seaimport {

class Connection;
class DemoRandom;

// Every legacy master table: customers and their types, departments, staff, fee accounts,
// vessels, routes and business sources, each with the irregularities legacy data has (repeated
// names, staff without a department, a route and a source named twice, a source detail whose
// source is missing). Returns the codes that shipments may refer to.
LegacyCodes WriteLegacyMasterData(Connection& legacy, DemoRandom& random, int customer_count);

}  // namespace seaimport
