#include "workspace/target_transaction.h"

#include "db/transaction.h"
#include "workspace/workspace.h"

namespace seaimport {

void RunInTargetTransaction(Workspace& ws, const QString& work, const std::function<void()>& body) {
  try {
    Transaction transaction(ws.target);
    body();
    transaction.Commit();
  } catch (const DatabaseError& error) {
    // A saved log must not read as if the lines before this one had reached the target.
    ws.log().Add(QStringLiteral("Rolled back %1, nothing of it was written: %2")
                     .arg(work, error.Describe()));
    throw;
  }
}

}  // namespace seaimport
