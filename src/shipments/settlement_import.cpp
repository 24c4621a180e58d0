#include "shipments/settlement_import.h"

#include "db/dataset.h"
#include "db/value_reading.h"
#include "shipments/charge_currency.h"
#include "shipments/document_numbers.h"
#include "shipments/name_lookups.h"
#include "shipments/target_row.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

// What a settlement line of the current charge brings to its balance.
struct Booking {
  QString customer_name;
  QString day;  // "YYYY-MM-DD"
  bool receivable;
  bool rmb;
  double amount;
};

QString AmountColumn(bool rmb) {
  return rmb ? QStringLiteral("人民币金额") : QStringLiteral("美元金额");
}

// Books the line on the balance of its customer name and day and returns that balance's
// document number, or what stands for it until the shipment's counters are drawn. The balance set
// is held in memory, so finding a balance costs no query.
QVariant BookOnBalance(Workspace& ws, NameBook& names, const Booking& booking) {
  Dataset& balance = ws.t_ch_balance;
  Dataset& line = ws.stlitems;
  if (balance.Locate(QStringLiteral("客户名称;结算日期"), {booking.customer_name, booking.day})) {
    const QVariant document_no =
        balance.FieldByName(QStringLiteral("帐单编号")).AsStringOrPending();
    balance.Edit();
    const QString column = AmountColumn(booking.rmb);
    Put(balance, column, balance.FieldByName(column).AsFloat() + booking.amount);
    balance.Post();
    return document_no;
  }
  balance.Insert();
  Put(balance, QStringLiteral("结算类别"), QStringLiteral("自由"));
  Put(balance, QStringLiteral("帐单状态"), QStringLiteral("录入状态"));
  Put(balance, QStringLiteral("结算方式"), line.FieldByName(QStringLiteral("STLMODE")).AsString());
  Put(balance, QStringLiteral("客户名称"), booking.customer_name);
  Put(balance, QStringLiteral("结算人"),
      LookupEmployeeName(names, QStringLiteral("结算人"),
                         line.FieldByName(QStringLiteral("OPNAME")).AsString()));
  Put(balance, QStringLiteral("结算日期"), booking.day);
  Put(balance, QStringLiteral("自动"), 1);
  Put(balance, QStringLiteral("财务"), 0);
  const QDate day = balance.FieldByName(QStringLiteral("结算日期")).AsDateTime().date();
  const QVariant document_no =
      NextDocumentNo(ws, booking.receivable ? QStringLiteral("BA") : QStringLiteral("BP"), day);
  Put(balance, QStringLiteral("类型"),
      booking.receivable ? QStringLiteral("收") : QStringLiteral("付"));
  Put(balance, QStringLiteral("人民币金额"), booking.rmb ? booking.amount : 0.0);
  Put(balance, QStringLiteral("美元金额"), booking.rmb ? 0.0 : booking.amount);
  Put(balance, QStringLiteral("帐单编号"), document_no);
  balance.Post();
  return document_no;
}

}  // namespace

void AddSettlerNameQuestions(Dataset& settlers, std::vector<NameBook::Question>& questions) {
  settlers.Open();
  for (settlers.First(); !settlers.Eof(); settlers.Next()) {
    const QString code = settlers.FieldByName(QStringLiteral("OPNAME")).AsString();
    if (!IsBlankCode(code)) questions.emplace_back(NameQuery::kEmployeeName, code);
  }
}

double SettlementAmount(double rmb_debit, double rmb_credit, double usd_debit, double usd_credit) {
  long double sum = rmb_debit;
  sum += rmb_credit;
  sum += usd_debit;
  sum += usd_credit;
  return double(sum);
}

void ImportSettlements(Workspace& ws, NameBook& names, const QString& key,
                       const WrittenCharge& charge) {
  Dataset& items = ws.stlitems;  // follows the current charge through its master link
  Dataset& lines = ws.t_ch_fee_do;
  items.Open();
  items.First();
  lines.OpenForAppend();  // selects no row
  for (; !items.Eof(); items.Next()) {
    lines.Insert();
    Put(lines, QStringLiteral("类型"), 3);
    // Read in the order of the sum, so that an unreadable value is reported for the first column.
    const double rmb_debit = items.FieldByName(QStringLiteral("STLRMBDEBIT")).AsFloat();
    const double rmb_credit = items.FieldByName(QStringLiteral("STLRMBCREDIT")).AsFloat();
    const double usd_debit = items.FieldByName(QStringLiteral("STLUSDDEBIT")).AsFloat();
    const double usd_credit = items.FieldByName(QStringLiteral("STLUSDCREDIT")).AsFloat();
    const double amount = SettlementAmount(rmb_debit, rmb_credit, usd_debit, usd_credit);
    Put(lines, QStringLiteral("金额"), amount);
    Put(lines, QStringLiteral("原始金额"), amount);
    Put(lines, QStringLiteral("币别"), ChargeCurrency(charge.currency));
    Put(lines, QStringLiteral("CH_ID"), charge.ch_id);
    Put(lines, QStringLiteral("业务编号"), key);
    const Booking booking{charge.customer_name,
                          DateText(items.FieldByName(QStringLiteral("stldate")).AsDateTime()),
                          charge.receivable, IsRmbCharge(charge.currency), amount};
    Put(lines, QStringLiteral("工作编号"), BookOnBalance(ws, names, booking));
    lines.Post();
  }
}

}  // namespace seaimport
