#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace seaimport {

class Workspace;

// The key of a new shipment record, drawn from the target's p_id. "str" is never set by us: it
// carries the previous key into the next call, which is how the target's procedure expects it.
QString NewRecordId(Workspace& ws);
// The same in two steps, so that inside a transaction the call goes with the transaction's next
// request (a shipment's names): the draw is held, and the key is read once it has been sent,
// sending what is held if nothing else has.
void DrawRecordId(Workspace& ws);
QString DrawnRecordId(Workspace& ws);

// The next document number of a kind ("SI", "BA", "BP") and month, drawn from the target's
// p_no_get, so that the conversion and the target's own users share one counter per month.
// Inside a transaction the number is drawn with the shipment's other writes, and what is returned
// stands for it until then; the rows written may carry it (see StoredProc::ExecProcForOutput).
QVariant NextDocumentNo(Workspace& ws, const QString& prefix, const QDate& date);

}  // namespace seaimport
