#include "migration/dry_run.h"

#include "db/database_error.h"
#include "workspace/workspace.h"

namespace seaimport {

DryRun::DryRun(Workspace& ws) : ws_(ws) { ws_.target.BeginTrans(); }

DryRun::~DryRun() {
  try {
    ws_.target.RollbackTrans();
  } catch (const DatabaseError&) {
    // A lost connection: the server discards the transaction itself.
  }
  try {
    ws_.ForgetTargetRows();
  } catch (const DatabaseError&) {
    // Closed is consistent: the next use of t_sys_employee reports the connection's trouble.
  }
}

}  // namespace seaimport
