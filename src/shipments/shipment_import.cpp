#include "shipments/shipment_import.h"

#include "shipments/container_import.h"
#include "shipments/document_numbers.h"
#include "shipments/fee_import.h"
#include "shipments/name_book.h"
#include "shipments/settlement_import.h"
#include "shipments/shipment_header.h"
#include "shipments/shipments_in_target.h"
#include "workspace/log_time_stamp.h"
#include "workspace/target_transaction.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

void CloseShipmentDatasets(Workspace& ws) {
  ws.t_ch_fee_do.Close();
  ws.t_ch_fee.Close();
  ws.t_op_ctn.Close();
  ws.t_op_seae.Close();
}

// The names the shipment's header and charges need, asked together before anything is written.
void AskShipmentNames(Workspace& ws, NameBook& names) {
  std::vector<NameBook::Question> questions;
  AddHeaderNameQuestions(ws.busicard, questions);
  ws.carriage.Open();  // stays open and follows busicard to the next shipment
  AddChargeNameQuestions(ws.carriage, questions);
  AddSettlerNameQuestions(ws.settlers, questions);
  names.Ask(questions);
}

// Header, containers, charges with their settlements, and the profit of one shipment. Returns
// whether the shipment had charges.
bool WriteShipment(Workspace& ws, NameBook& names) {
  names.StartShipment();
  // The key is drawn first, so that the call goes with the names' request.
  DrawRecordId(ws);
  AskShipmentNames(ws, names);
  const QString key = DrawnRecordId(ws);
  Dataset& shipment = ws.t_op_seae;
  shipment.SetSql(QStringLiteral("select * from t_op_seai where 编号=:key"));
  shipment.SetParam(QStringLiteral("key"), key);
  shipment.OpenForAppend();  // the key is new
  shipment.Insert();
  MapShipmentHeader(ws, names, key);
  ImportContainers(ws, key);
  if (!ImportFees(ws, names, key)) return false;
  ws.p_op_gain.ParamByName(QStringLiteral("@con_no")) = key;
  ws.p_op_gain.ExecProc();
  return true;
}

void ImportShipment(Workspace& ws, NameBook& names) {
  const QString bsno = ws.busicard.FieldByName(QStringLiteral("BSNO")).AsString();
  CloseShipmentDatasets(ws);
  ws.record().SetCurrentRecord(bsno);
  bool had_charges = false;
  // A shipment is written whole or not at all; on an error the balance set is read again, so it
  // never holds amounts the target does not.
  try {
    // The record is named inside, for the log line of a rollback, and around, for a begin or a
    // commit that fails.
    ForRecord(bsno, [&] {
      RunInTargetTransaction(ws, QStringLiteral("shipment ") + bsno, [&] {
        ForRecord(bsno, [&] { had_charges = WriteShipment(ws, names); });
      });
    });
  } catch (...) {
    ++ws.record().shipments().failed;
    throw;
  }
  ++ws.record().shipments().converted;
  if (had_charges) ws.log().Add(bsno + QStringLiteral("费用数据导入完成！"));
}

}  // namespace

void ImportShipments(Workspace& ws) {
  Dataset& shipments = ws.busicard;
  const int count = shipments.RecordCount();
  const QSet<QString> in_target = ws.existing_shipments == ExistingShipments::kSkip
                                      ? QueriedShipmentsInTarget(ws)
                                      : QSet<QString>();
  ws.log().Add(QStringLiteral("开始导入数据,共计") + QString::number(count) +
               QStringLiteral("条数据,开始时间") + LogTimeStampNow());
  ws.progress().SetMaximum(count);
  ws.progress().SetPosition(0);
  ws.t_code_ctn.Open();
  ws.t_code_ctn_de.Open();
  ws.t_ch_balance.Open();
  ws.record().RecordsRead(count);
  NameBook names(ws, ws.cache_lookups);
  for (shipments.First(); !shipments.Eof(); shipments.Next()) {
    if (in_target.contains(shipments.FieldByName(QStringLiteral("BSNO")).AsString())) {
      ++ws.record().shipments().skipped;
    } else {
      ImportShipment(ws, names);
    }
    ws.progress().Step();
  }
  ws.log().Add(QStringLiteral("全部业务数据导入完成,") + LogTimeStampNow());
}

}  // namespace seaimport
