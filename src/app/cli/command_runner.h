#pragma once

#include "app/cli/cli_request.h"
#include "app/cli/console.h"

namespace seaimport {

// Runs the commands in order and stops at the first error, which propagates (DatabaseError).
// The databases are connected once, when the first command that needs them comes up. Returns the
// exit status: 1 when verify found mismatches, else 0.
int RunCommands(const CliRequest& request, Console& console);

}  // namespace seaimport
