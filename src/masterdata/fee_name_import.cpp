/*
 * Replaces the target's fee names with the legacy accounts inside one target transaction.
 * t_code_fee is emptied and reloaded, then filled from accounts one row at a time, with each
 * account handled under its own ForRecord label naming its AccID.
 */
#include "masterdata/fee_name_import.h"

#include "masterdata/target_reload.h"
#include "workspace/target_transaction.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

void CopyAccount(Workspace& ws) {
  Dataset& accounts = ws.qrytemp;
  Dataset& fee = ws.t_code_fee;
  const QString cname = accounts.FieldByName(QStringLiteral("CNAME")).AsString();
  // The Chinese name is the key: a second account of the same name gets no fee, whatever its code.
  if (fee.Locate(QStringLiteral("中文名"), cname)) return;
  fee.Insert();
  fee.FieldByName(QStringLiteral("代码"))
      .SetAsString(accounts.FieldByName(QStringLiteral("AccID")).AsString());
  fee.FieldByName(QStringLiteral("中文名")).SetAsString(cname);
  fee.FieldByName(QStringLiteral("英文名"))
      .SetAsString(accounts.FieldByName(QStringLiteral("ENAME")).AsString());
  fee.FieldByName(QStringLiteral("默认币别"))
      .SetAsString(accounts.FieldByName(QStringLiteral("CURRID")).AsString());
  // Every fee is marked for both sea and air, and 标准 is set to an empty text.
  fee.FieldByName(QStringLiteral("海运")).SetValue(1);
  fee.FieldByName(QStringLiteral("空运")).SetValue(1);
  fee.FieldByName(QStringLiteral("标准")).SetAsString(QStringLiteral(""));
  fee.Post();
}

}  // namespace

void ImportFeeNames(Workspace& ws) {
  RunInTargetTransaction(ws, QStringLiteral("导入费用名称"), [&] {
    DeleteThroughTemp(ws, {QStringLiteral("delete from t_code_fee")});
    ReadAfresh(ws.t_code_fee);
    ws.qrytemp.SetSql(QStringLiteral("select * from accounts"));
    ws.qrytemp.Open();
    // Rows are counted before copying, so accounts skipped for a repeated name still count as
    // read.
    ws.record().RecordsRead(ws.qrytemp.RecordCount());
    for (ws.qrytemp.First(); !ws.qrytemp.Eof(); ws.qrytemp.Next()) {
      ForRecord(QStringLiteral("accounts AccID=%1")
                    .arg(ws.qrytemp.FieldByName(QStringLiteral("AccID")).AsString()),
                [&] { CopyAccount(ws); });
    }
    // The dataset is closed inside the transaction, after the last account has been posted.
    ws.t_code_fee.Close();
  });
}

}  // namespace seaimport
