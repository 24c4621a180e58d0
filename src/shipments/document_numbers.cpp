#include "shipments/document_numbers.h"

#include "db/database_error.h"
#include "shipments/document_code.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

// An output parameter read as text. A null cannot be taken as text: an empty key or number
// would be written into the target and collide later.
QString OutputText(StoredProc& procedure, const QString& parameter) {
  const QVariant& value = procedure.ParamByName(parameter);
  if (!value.isValid() || value.isNull()) {
    throw DatabaseError(
        QStringLiteral("Could not convert the null output of %1 into text").arg(procedure.name()),
        procedure.name(), parameter);
  }
  return value.toString();
}

}  // namespace

QString NewRecordId(Workspace& ws) {
  ws.p_id.ExecProc();
  return OutputText(ws.p_id, QStringLiteral("str"));
}

QString NextDocumentNo(Workspace& ws, const QString& prefix, const QDate& date) {
  ws.p_no_get.ParamByName(QStringLiteral("Code")) = DocumentCounterCode(prefix, date);
  ws.p_no_get.ExecProc();
  return OutputText(ws.p_no_get, QStringLiteral("Num"));
}

}  // namespace seaimport
