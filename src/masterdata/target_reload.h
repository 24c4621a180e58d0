#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "db/database_error.h"
#include "db/dataset.h"
#include "workspace/workspace.h"

namespace seaimport {

// The datasets a reload leaves with rows the target no longer has once its transaction is rolled
// back.
struct ReloadDatasets {
  std::vector<Dataset*> close;        // read again by their next use
  std::vector<Dataset*> reread = {};  // others rely on them being open: read again at once
};

// A master-data reload deletes whole tables before it refills them, so it is all or nothing: `body`
// runs in one transaction on the target, committed when it returns. On any error the transaction
// is rolled back first (PostgreSQL refuses every statement after an error until then), then the
// datasets in `touched` forget the undone rows, and the error propagates.
void RunInTargetTransaction(Workspace& ws, const ReloadDatasets& touched,
                            const std::function<void()>& body);

// Runs each delete through the scratch query temp, in order.
void DeleteThroughTemp(Workspace& ws, const QStringList& statements);

// Closes and opens `dataset`, so that it holds what its table holds now.
void ReadAfresh(Dataset& dataset);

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
