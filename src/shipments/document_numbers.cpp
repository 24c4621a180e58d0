/*
 * Draws shipment keys from p_id and monthly document numbers from p_no_get on the target; a key
 * draw may wait among the held requests until its output is read.
 */
#include "shipments/document_numbers.h"

#include "db/pending_value.h"
#include "shipments/document_code.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

// An output parameter read as text; a null is no key.
QString OutputText(StoredProc& procedure, const QString& parameter) {
  const QVariant& value = procedure.ParamByName(parameter);
  // A missing or null output throws NullOutputError, naming the procedure and the parameter,
  // rather than yielding an empty key.
  if (!value.isValid() || value.isNull()) throw NullOutputError(procedure.name(), parameter);
  return value.toString();
}

}  // namespace

QString NewRecordId(Workspace& ws) {
  DrawRecordId(ws);
  return DrawnRecordId(ws);
}

void DrawRecordId(Workspace& ws) { ws.p_id.ExecProcForOutput(QStringLiteral("str")); }

QString DrawnRecordId(Workspace& ws) {
  // While the draw is still pending, sending what the target holds makes the output readable.
  if (IsPending(ws.p_id.ParamByName(QStringLiteral("str")))) ws.target.held().Send();
  return OutputText(ws.p_id, QStringLiteral("str"));
}

QVariant NextDocumentNo(Workspace& ws, const QString& prefix, const QDate& date) {
  ws.p_no_get.ParamByName(QStringLiteral("Code")) = DocumentCounterCode(prefix, date);
  return ws.p_no_get.ExecProcForOutput(QStringLiteral("Num"));
}

}  // namespace seaimport
