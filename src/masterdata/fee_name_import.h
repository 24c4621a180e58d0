#pragma once

namespace seaimport {

class Workspace;

// "导入费用名称": replaces the target's fee names with the legacy accounts, one fee per distinct
// Chinese name. One transaction: on an error t_code_fee is as before and the error propagates.
void ImportFeeNames(Workspace& ws);

}  // namespace seaimport
