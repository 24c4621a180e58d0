/*
 * Fills the target's business sources from the legacy MARKET table and then their details from
 * MARKETDETAIL, inside one target transaction. Both steps read through ws.qrytemp, so the first
 * step must be finished with that query before the second reopens it. Each target table is
 * reloaded empty, filled, and closed in turn.
 */
#include "masterdata/business_source_import.h"

#include "masterdata/numbered_names.h"
#include "masterdata/target_reload.h"
#include "workspace/target_transaction.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

// Every detail is copied: the legacy rows are neither deduplicated nor checked against the
// sources.
void CopySourceDetails(Workspace& ws) {
  // Expects ws.qrytemp to be open on MARKETDETAIL. Each row becomes one t_code_source_dl row
  // holding the market and its name.
  Dataset& details = ws.qrytemp;
  for (details.First(); !details.Eof(); details.Next()) {
    const QString market = details.FieldByName(QStringLiteral("MARKET")).AsString();
    const QString market_name = details.FieldByName(QStringLiteral("MARKETNAME")).AsString();
    // The label names the legacy row by both of its values.
    ForRecord(QStringLiteral("MARKETDETAIL MARKET=%1 MARKETNAME=%2").arg(market, market_name), [&] {
      ws.t_code_source_dl.Insert();
      ws.t_code_source_dl.FieldByName(QStringLiteral("业务来源")).SetAsString(market);
      ws.t_code_source_dl.FieldByName(QStringLiteral("来源明细")).SetAsString(market_name);
      ws.t_code_source_dl.Post();
    });
  }
}

}  // namespace

void ImportBusinessSources(Workspace& ws) {
  RunInTargetTransaction(ws, QStringLiteral("导入业务分析资料"), [&] {
    DeleteThroughTemp(ws, {QStringLiteral("delete from t_code_source_dl"),
                           QStringLiteral("delete from t_code_source")});
    ReadAfresh(ws.t_code_source);
    ws.qrytemp.SetSql(QStringLiteral("select * from MARKET"));
    ws.qrytemp.Open();
    // The count is taken before copying, so skipped duplicate names still count as read.
    ws.record().RecordsRead(ws.qrytemp.RecordCount());
    // Distinct MARKET values are numbered from 1 into 代码, with the name going into 业务来源.
    CopyNumberedNames(ws.qrytemp, QStringLiteral("MARKET"), QStringLiteral("MARKET"),
                      ws.t_code_source, QStringLiteral("代码"), QStringLiteral("业务来源"));
    ws.t_code_source.Close();

    ReadAfresh(ws.t_code_source_dl);
    ws.qrytemp.SetSql(QStringLiteral("select * from MARKETDETAIL"));
    ws.qrytemp.Open();
    ws.record().RecordsRead(ws.qrytemp.RecordCount());
    CopySourceDetails(ws);
    ws.t_code_source_dl.Close();
  });
}

}  // namespace seaimport
