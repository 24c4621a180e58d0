#pragma once

namespace seaimport {

class Workspace;

// "导入航线资料": replaces the target's routes with the distinct route names of the legacy LANE,
// numbered from 1, and empties the route mappings. One transaction: on an error the target's
// tables are as before and the error propagates.
void ImportRoutes(Workspace& ws);

}  // namespace seaimport
