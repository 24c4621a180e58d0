#include "workspace/target_transaction.h"

#include "db/transaction.h"
#include "workspace/workspace.h"

namespace seaimport {

void RunInTargetTransaction(Workspace& ws, const QString& work, const std::function<void()>& body) {
  try {
    Transaction transaction(ws.target);
    ws.record().BeginTransaction();
    body();
    transaction.Commit();
    ws.record().CommitTransaction();
  } catch (const DatabaseError& error) {
    ws.record().RollbackTransaction();
    // A saved log must not read as if the lines before this one had reached the target.
    ws.log().Add(QStringLiteral("Rolled back %1, nothing of it was written: %2")
                     .arg(work, error.Describe()));
    throw;
  } catch (...) {
    ws.record().RollbackTransaction();
    throw;
  }
}

}  // namespace seaimport
