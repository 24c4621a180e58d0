#pragma once

namespace seaimport {

class Workspace;

// "导入业务分析资料": replaces the target's business sources with the distinct names of the legacy
// MARKET, numbered from 1, and their details with every row of MARKETDETAIL. One transaction: on
// an error the target's tables are as before and the error propagates.
void ImportBusinessSources(Workspace& ws);

}  // namespace seaimport
