#include "db/transaction.h"

#include "db/database_error.h"
#include "db/dataset.h"

namespace seaimport {

Transaction::Transaction(Connection& connection) : connection_(connection) {
  connection_.BeginTrans();
}

Transaction::~Transaction() {
  if (open_) Rollback();
}

void Transaction::Commit() {
  connection_.CommitTrans();
  open_ = false;
}

void Transaction::Rollback() noexcept {
  open_ = false;
  const std::vector<Connection::TouchedDataset> touched = connection_.TakeTouched();
  // The error that ended the work is the one to report; a rollback that fails too (a lost
  // connection) leaves the transaction to the server, which discards it.
  try {
    connection_.RollbackTrans();
  } catch (const DatabaseError&) {
  }
  for (const Connection::TouchedDataset& entry : touched) {
    entry.dataset->Close();
    if (!entry.was_open) continue;
    try {
      entry.dataset->Open();
    } catch (const DatabaseError&) {
      // Closed is consistent too: its next use reports the connection's trouble itself.
    }
  }
}

}  // namespace seaimport
