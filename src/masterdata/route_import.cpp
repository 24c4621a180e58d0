/*
 * Replaces the target's routes with the distinct CNAME values of LANE inside one target
 * transaction. The route mappings and routes are emptied first, and the copying and numbering are
 * handed to CopyNumberedNames.
 */
#include "masterdata/route_import.h"

#include "masterdata/numbered_names.h"
#include "masterdata/target_reload.h"
#include "workspace/target_transaction.h"
#include "workspace/workspace.h"

namespace seaimport {

void ImportRoutes(Workspace& ws) {
  RunInTargetTransaction(ws, QStringLiteral("导入航线资料"), [&] {
    DeleteThroughTemp(ws, {QStringLiteral("delete from t_code_trade_map"),
                           QStringLiteral("delete from t_code_trade")});
    ReadAfresh(ws.t_code_trade);
    ws.qrytemp.SetSql(QStringLiteral("select * from LANE"));
    ws.qrytemp.Open();
    ws.record().RecordsRead(ws.qrytemp.RecordCount());
    // Codes go to 航线代码 and names to 航线. A repeated CNAME adds no route.
    CopyNumberedNames(ws.qrytemp, QStringLiteral("LANE"), QStringLiteral("CNAME"), ws.t_code_trade,
                      QStringLiteral("航线代码"), QStringLiteral("航线"));
    ws.t_code_trade.Close();
  });
}

}  // namespace seaimport
