#include "migration/dry_run.h"

#include "db/database_error.h"
#include "workspace/workspace.h"

namespace seaimport {

DryRun::DryRun(Workspace& ws) : ws_(ws), counters_(KeyCounters::Read(ws.target)) {
  ws_.target.BeginTrans();
}

DryRun::~DryRun() {
  try {
    ws_.target.RollbackTrans();
    counters_.Restore(ws_.target);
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
