/*
 * Helpers for the reloads: deletes run one after another through the scratch query temp, and a
 * dataset is reopened to match its table.
 */
#include "masterdata/target_reload.h"

#include "workspace/workspace.h"

namespace seaimport {

void DeleteThroughTemp(Workspace& ws, const QStringList& statements) {
  for (const QString& statement : statements) {
    ws.temp.SetSql(statement);
    ws.temp.ExecSQL();
  }
}

void ReadAfresh(Dataset& dataset) {
  dataset.Close();
  dataset.Open();
}

}  // namespace seaimport
