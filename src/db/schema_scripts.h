#pragma once

namespace seaimport {

class Connection;

// Creates the target's tables and procedures where missing (the scripts are idempotent).
void CreateTargetSchema(Connection& connection);
// Creates the legacy source's tables where missing (demo data and test fixtures).
void CreateLegacySchema(Connection& connection);

}  // namespace seaimport
