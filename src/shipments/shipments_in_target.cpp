#include "shipments/shipments_in_target.h"

#include <QStringList>

#include "db/value_reading.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

// Well below every engine's limit on the parameters of one statement (SQL Server: 2,100).
constexpr int kKeysPerRequest = 500;

// The BSNO of every queried shipment, in row order, read without moving busicard.
QStringList QueriedKeys(Workspace& ws) {
  Dataset& shipments = ws.busicard;
  shipments.FieldByName(QStringLiteral("BSNO"));  // a query without BSNO is an error naming it
  const int column = shipments.ColumnIndex(QStringLiteral("BSNO"));
  QStringList keys;
  for (int row = 0; row < shipments.RecordCount(); ++row) {
    keys << ReadAsString(shipments.RowAt(row).Cell(column));
  }
  return keys;
}

}  // namespace

QSet<QString> QueriedShipmentsInTarget(Workspace& ws) {
  QStringList keys = QueriedKeys(ws);
  keys.removeDuplicates();
  QSet<QString> found;
  Dataset& temp = ws.temp;
  for (qsizetype start = 0; start < keys.size(); start += kKeysPerRequest) {
    const QStringList chunk = keys.mid(start, kKeysPerRequest);
    QStringList markers;
    for (qsizetype i = 0; i < chunk.size(); ++i) {
      markers << QStringLiteral(":k%1").arg(i);
      temp.SetParam(QStringLiteral("k%1").arg(i), chunk[i]);
    }
    temp.Close();
    temp.SetSql(QStringLiteral("select distinct 委托编号 from t_op_seai where 委托编号 in (%1)")
                    .arg(markers.join(QStringLiteral(", "))));
    temp.Open();
    for (temp.First(); !temp.Eof(); temp.Next()) {
      found.insert(temp.FieldByName(QStringLiteral("委托编号")).AsString());
    }
    temp.Close();
  }
  return found;
}

int CountQueriedShipmentsIn(Workspace& ws, const QSet<QString>& in_target) {
  if (in_target.isEmpty()) return 0;
  int count = 0;
  for (const QString& key : QueriedKeys(ws)) count += in_target.contains(key) ? 1 : 0;
  return count;
}

}  // namespace seaimport
