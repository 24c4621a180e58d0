#include "workspace/target_transaction.h"

namespace seaimport {

void RunInTargetTransaction(Workspace& ws, const TouchedDatasets& touched,
                            const std::function<void()>& body) {
  ws.target.BeginTrans();
  ws.record().BeginTransaction();
  try {
    body();
    ws.target.CommitTrans();
    ws.record().CommitTransaction();
  } catch (...) {
    ws.record().RollbackTransaction();
    // The error that stopped the work is the one the operator must see; a rollback that fails
    // as well (a lost connection) leaves the transaction to the server, which discards it.
    try {
      ws.target.RollbackTrans();
    } catch (const DatabaseError&) {
    }
    for (Dataset* dataset : touched.close) dataset->Close();
    for (Dataset* dataset : touched.reread) {
      dataset->Close();
      try {
        dataset->Open();
      } catch (const DatabaseError&) {
        // Closed is still consistent: its next use reports the connection's trouble itself.
      }
    }
    throw;
  }
}

}  // namespace seaimport
