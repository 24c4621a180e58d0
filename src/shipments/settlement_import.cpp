#include "shipments/settlement_import.h"

#include "db/value_reading.h"
#include "shipments/charge_currency.h"
#include "shipments/document_numbers.h"
#include "shipments/name_lookups.h"
#include "shipments/target_row.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

using namespace Qt::StringLiterals;

// What a settlement line of the current charge brings to its balance.
struct Booking {
  QString customer_name;
  QString day;  // "YYYY-MM-DD"
  bool receivable;
  bool rmb;
  double amount;
};

QString AmountColumn(bool rmb) { return rmb ? u"人民币金额"_s : u"美元金额"_s; }

// Books the line on the balance of its customer name and day and returns that balance's
// document number. The balance set is held in memory, so finding a balance costs no query.
QString BookOnBalance(Workspace& ws, const Booking& booking) {
  Dataset& balance = ws.t_ch_balance;
  Dataset& line = ws.stlitems;
  if (balance.Locate(u"客户名称;结算日期"_s, {booking.customer_name, booking.day})) {
    const QString document_no = balance.FieldByName(u"帐单编号"_s).AsString();
    balance.Edit();
    const QString column = AmountColumn(booking.rmb);
    Put(balance, column, balance.FieldByName(column).AsFloat() + booking.amount);
    balance.Post();
    return document_no;
  }
  balance.Insert();
  Put(balance, u"结算类别"_s, u"自由"_s);
  Put(balance, u"帐单状态"_s, u"录入状态"_s);
  Put(balance, u"结算方式"_s, line.FieldByName(u"STLMODE"_s).AsString());
  Put(balance, u"客户名称"_s, booking.customer_name);
  Put(balance, u"结算人"_s,
      LookupEmployeeName(ws, u"结算人"_s, line.FieldByName(u"OPNAME"_s).AsString()));
  Put(balance, u"结算日期"_s, booking.day);
  Put(balance, u"自动"_s, 1);
  Put(balance, u"财务"_s, 0);
  const QDate day = balance.FieldByName(u"结算日期"_s).AsDateTime().date();
  const QString document_no = NextDocumentNo(ws, booking.receivable ? u"BA"_s : u"BP"_s, day);
  Put(balance, u"类型"_s, booking.receivable ? u"收"_s : u"付"_s);
  Put(balance, u"人民币金额"_s, booking.rmb ? booking.amount : 0.0);
  Put(balance, u"美元金额"_s, booking.rmb ? 0.0 : booking.amount);
  Put(balance, u"帐单编号"_s, document_no);
  balance.Post();
  return document_no;
}

}  // namespace

double SettlementAmount(double rmb_debit, double rmb_credit, double usd_debit, double usd_credit) {
  long double sum = rmb_debit;
  sum += rmb_credit;
  sum += usd_debit;
  sum += usd_credit;
  return double(sum);
}

void ImportSettlements(Workspace& ws, const QString& key, const QString& customer_name) {
  Dataset& items = ws.stlitems;  // follows the current charge through its master link
  Dataset& lines = ws.t_ch_fee_do;
  items.Open();
  items.First();
  lines.Open();
  for (; !items.Eof(); items.Next()) {
    lines.Insert();
    Put(lines, u"类型"_s, 3);
    // Read in the order of the sum, so that an unreadable value is reported for the first column.
    const double rmb_debit = items.FieldByName(u"STLRMBDEBIT"_s).AsFloat();
    const double rmb_credit = items.FieldByName(u"STLRMBCREDIT"_s).AsFloat();
    const double usd_debit = items.FieldByName(u"STLUSDDEBIT"_s).AsFloat();
    const double usd_credit = items.FieldByName(u"STLUSDCREDIT"_s).AsFloat();
    const double amount = SettlementAmount(rmb_debit, rmb_credit, usd_debit, usd_credit);
    Put(lines, u"金额"_s, amount);
    Put(lines, u"原始金额"_s, amount);
    const QString currency = ws.carriage.FieldByName(u"FCURRID"_s).AsString();
    Put(lines, u"币别"_s, ChargeCurrency(currency));
    Put(lines, u"CH_ID"_s, ws.t_ch_fee.FieldByName(u"CH_ID"_s).Value());
    Put(lines, u"业务编号"_s, key);
    const Booking booking{customer_name, DateText(items.FieldByName(u"stldate"_s).AsDateTime()),
                          ws.carriage.FieldByName(u"DRCR"_s).AsString() == u"D"_s,
                          IsRmbCharge(currency), amount};
    Put(lines, u"工作编号"_s, BookOnBalance(ws, booking));
    lines.Post();
  }
}

}  // namespace seaimport
