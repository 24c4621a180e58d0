#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "db/database_error.h"
#include "db/dataset.h"
#include "workspace/workspace.h"

namespace seaimport {

// The datasets that hold rows the target no longer has once a transaction is rolled back.
struct TouchedDatasets {
  std::vector<Dataset*> close;        // read again by their next use
  std::vector<Dataset*> reread = {};  // others rely on them being open: read again at once
};

// All or nothing on the target: `body` runs in one transaction, committed when it returns. On any
// error the transaction is rolled back first (PostgreSQL refuses every statement after an error
// until then), then the datasets in `touched` forget the undone rows, and the error propagates.
void RunInTargetTransaction(Workspace& ws, const TouchedDatasets& touched,
                            const std::function<void()>& body);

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
