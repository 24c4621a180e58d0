#include "shipments/fee_import.h"

#include "db/value_reading.h"
#include "shipments/charge_currency.h"
#include "shipments/name_lookups.h"
#include "shipments/settlement_import.h"
#include "shipments/target_row.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

using namespace Qt::StringLiterals;

// The empty text for a state the target has no term for: the column then keeps its default.
QString ChargeState(qint64 status) {
  switch (status) {
    case 0:
      return u"录入状态"_s;
    case 1:
      return u"审核通过"_s;
    case 2:
      return u"部分结算"_s;
    case 3:
      return u"结算完毕"_s;
    default:
      return {};
  }
}

// Writes the current carriage row as a new charge and returns the charge's customer name.
QString WriteCharge(Workspace& ws, const QString& key) {
  Dataset& charge = ws.carriage;
  Dataset& fee = ws.t_ch_fee;
  auto text = [&charge](const QString& column) { return charge.FieldByName(column).AsString(); };
  auto number = [&charge](const QString& column) { return charge.FieldByName(column).AsFloat(); };

  fee.Insert();
  const bool receivable = text(u"DRCR"_s) == u"D"_s;
  Put(fee, u"编号"_s, key);
  Put(fee, u"类型"_s, receivable ? u"收"_s : u"付"_s);
  const QString state = ChargeState(charge.FieldByName(u"STATUS"_s).AsInteger());
  if (!state.isEmpty()) Put(fee, u"费用状态"_s, state);
  Put(fee, u"费用名称"_s, LookupFeeName(ws, text(u"ACCID"_s)));
  Put(fee, u"结算单位"_s, receivable ? u"委托单位"_s : u"船公司"_s);
  const QString customer_name = LookupCustomerName(ws, u"费用客户名称"_s, text(u"OBJID"_s));
  Put(fee, u"客户名称"_s, customer_name);
  Put(fee, u"标准"_s, text(u"RTUNIT"_s));
  Put(fee, u"单价"_s, number(u"RTPRICE"_s));
  Put(fee, u"数量"_s, number(u"RT"_s));
  Put(fee, u"金额"_s, number(u"ACCAMT_L"_s));
  const QString currency = text(u"FCURRID"_s);
  Put(fee, u"币别"_s, ChargeCurrency(currency));
  Put(fee, u"汇率"_s, IsRmbCharge(currency) ? QVariant(1) : QVariant(number(u"USDEXRATE"_s)));
  Put(fee, u"备注"_s, text(u"COMMENT"_s));
  Put(fee, u"结算金额"_s, number(u"STLAMT_L"_s));
  Put(fee, u"开票金额"_s, 0);
  Put(fee, u"录入人"_s, LookupEmployeeName(ws, u"录入人"_s, text(u"INPUTBY"_s)));
  Put(fee, u"录入日期"_s, DateText(charge.FieldByName(u"INPUTDATE"_s).AsDateTime()));
  for (const QString& flag : {u"是否对帐"_s, u"是否复核"_s, u"是否垫付"_s, u"机密"_s, u"冲抵金额"_s,
                              u"申请金额"_s, u"不开发票"_s}) {
    Put(fee, flag, 0);
  }
  fee.Post();
  return customer_name;
}

}  // namespace

bool ImportFees(Workspace& ws, const QString& key) {
  Dataset& charges = ws.carriage;  // stays open and follows busicard to the next shipment
  charges.Open();
  if (charges.RecordCount() == 0) return false;
  Dataset& fee = ws.t_ch_fee;
  fee.SetSql(u"select * from t_ch_fee where 编号=:key"_s);
  fee.SetParam(u"key"_s, key);
  fee.Open();
  for (charges.First(); !charges.Eof(); charges.Next()) {
    const QString customer_name = WriteCharge(ws, key);
    if (charges.FieldByName(u"STLAMT_L"_s).AsFloat() != 0) {
      ImportSettlements(ws, key, customer_name);
    }
  }
  return true;
}

}  // namespace seaimport
