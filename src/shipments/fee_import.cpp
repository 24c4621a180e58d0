/*
 * Copies the legacy carriage rows of a shipment into t_ch_fee, one fee per charge, turning codes
 * into target names through the name book and the status into a state term. A charge with a
 * nonzero settled amount is followed by its settlement lines, which take the charge's id, customer
 * name, currency and direction. AddChargeNameQuestions gathers the codes these lookups need, so
 * that the book can ask them in one batch before ImportFees runs.
 */
#include "shipments/fee_import.h"

#include "db/value_reading.h"
#include "shipments/charge_currency.h"
#include "shipments/name_lookups.h"
#include "shipments/settlement_import.h"
#include "shipments/target_row.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

// The empty text for a state the target has no term for: the column then keeps its default.
QString ChargeState(qint64 status) {
  // STATUS 2 writes 部分结算, and a value such as 7 gives the empty text.
  switch (status) {
    case 0:
      return QStringLiteral("录入状态");
    case 1:
      return QStringLiteral("审核通过");
    case 2:
      return QStringLiteral("部分结算");
    case 3:
      return QStringLiteral("结算完毕");
    default:
      return {};
  }
}

// Writes the current carriage row as a new charge.
WrittenCharge WriteCharge(Workspace& ws, NameBook& names, const QString& key) {
  Dataset& charge = ws.carriage;
  Dataset& fee = ws.t_ch_fee;
  auto text = [&charge](const QString& column) { return charge.FieldByName(column).AsString(); };
  auto number = [&charge](const QString& column) { return charge.FieldByName(column).AsFloat(); };

  fee.Insert();
  // Only DRCR "D" makes a receivable charge; any other value, blank included, counts as payable,
  // and this choice sets 类型 and 结算单位.
  const bool receivable = text(QStringLiteral("DRCR")) == QStringLiteral("D");
  Put(fee, QStringLiteral("编号"), key);
  Put(fee, QStringLiteral("类型"), receivable ? QStringLiteral("收") : QStringLiteral("付"));
  const QString state = ChargeState(charge.FieldByName(QStringLiteral("STATUS")).AsInteger());
  if (!state.isEmpty()) Put(fee, QStringLiteral("费用状态"), state);
  Put(fee, QStringLiteral("费用名称"), LookupFeeName(names, text(QStringLiteral("ACCID"))));
  Put(fee, QStringLiteral("结算单位"),
      receivable ? QStringLiteral("委托单位") : QStringLiteral("船公司"));
  const QString customer_name =
      LookupCustomerName(names, QStringLiteral("费用客户名称"), text(QStringLiteral("OBJID")));
  Put(fee, QStringLiteral("客户名称"), customer_name);
  Put(fee, QStringLiteral("标准"), text(QStringLiteral("RTUNIT")));
  Put(fee, QStringLiteral("单价"), number(QStringLiteral("RTPRICE")));
  Put(fee, QStringLiteral("数量"), number(QStringLiteral("RT")));
  Put(fee, QStringLiteral("金额"), number(QStringLiteral("ACCAMT_L")));
  const QString currency = text(QStringLiteral("FCURRID"));
  Put(fee, QStringLiteral("币别"), ChargeCurrency(currency));
  // An RMB charge takes rate 1; any other currency takes USDEXRATE, whatever the currency is.
  Put(fee, QStringLiteral("汇率"),
      IsRmbCharge(currency) ? QVariant(1) : QVariant(number(QStringLiteral("USDEXRATE"))));
  Put(fee, QStringLiteral("备注"), text(QStringLiteral("COMMENT")));
  Put(fee, QStringLiteral("结算金额"), number(QStringLiteral("STLAMT_L")));
  Put(fee, QStringLiteral("开票金额"), 0);
  Put(fee, QStringLiteral("录入人"),
      LookupEmployeeName(names, QStringLiteral("录入人"), text(QStringLiteral("INPUTBY"))));
  Put(fee, QStringLiteral("录入日期"),
      DateText(charge.FieldByName(QStringLiteral("INPUTDATE")).AsDateTime()));
  // Every imported fee starts with these flag and amount columns at zero.
  for (const QString& flag :
       {QStringLiteral("是否对帐"), QStringLiteral("是否复核"), QStringLiteral("是否垫付"),
        QStringLiteral("机密"), QStringLiteral("冲抵金额"), QStringLiteral("申请金额"),
        QStringLiteral("不开发票")}) {
    Put(fee, flag, 0);
  }
  fee.Post();
  // CH_ID may not exist until the held insert is sent, so the id may be what stands for it; the
  // raw legacy currency is returned, and the settlement lines map it again.
  return {fee.ValueOrPending(QStringLiteral("CH_ID")), customer_name, currency, receivable};
}

}  // namespace

void AddChargeNameQuestions(Dataset& charges, std::vector<NameBook::Question>& questions) {
  for (charges.First(); !charges.Eof(); charges.Next()) {
    // The same query and code may be added many times; Ask skips questions already answered, and
    // AskOn drops duplicates within a request.
    for (const auto& [query, column] :
         {std::pair{NameQuery::kFeeName, QStringLiteral("ACCID")},
          std::pair{NameQuery::kClientShortName, QStringLiteral("OBJID")},
          std::pair{NameQuery::kEmployeeName, QStringLiteral("INPUTBY")}}) {
      const QString code = charges.FieldByName(column).AsString();
      if (!IsBlankCode(code)) questions.emplace_back(query, code);
    }
  }
}

bool ImportFees(Workspace& ws, NameBook& names, const QString& key) {
  Dataset& charges = ws.carriage;  // stays open and follows busicard to the next shipment
  charges.Open();
  // With no charges, t_ch_fee is neither re-keyed nor opened and keeps the set it had before.
  if (charges.RecordCount() == 0) return false;
  Dataset& fee = ws.t_ch_fee;
  fee.SetSql(QStringLiteral("select * from t_ch_fee where 编号=:key"));
  fee.SetParam(QStringLiteral("key"), key);
  fee.OpenForAppend();  // the key is new
  for (charges.First(); !charges.Eof(); charges.Next()) {
    const WrittenCharge charge = WriteCharge(ws, names, key);
    // A charge whose STLAMT_L is zero gets no settlement lines, even if the legacy data has some.
    if (charges.FieldByName(QStringLiteral("STLAMT_L")).AsFloat() != 0) {
      ImportSettlements(ws, names, key, charge);
    }
  }
  return true;
}

}  // namespace seaimport
