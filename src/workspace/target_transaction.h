#pragma once

#include <QString>
#include <functional>

#include "db/database_error.h"

namespace seaimport {

class Workspace;

// All or nothing on the target: `body` runs in one transaction, committed when it returns. On any
// error the transaction is rolled back (the datasets that held its rows forget them), the operator
// log says what was undone and why, and the error propagates. `work` names the unit for that line,
// e.g. "shipment IMP000002".
void RunInTargetTransaction(Workspace& ws, const QString& work, const std::function<void()>& body);

// Runs `body`; an error passing through names the legacy record it was working on.
template <typename Body>
void ForRecord(const QString& record_key, Body&& body) {
  try {
    body();
  } catch (DatabaseError& error) {
    error.SetRecordKey(record_key);
    throw;
  }
}

}  // namespace seaimport
