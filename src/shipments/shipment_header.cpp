#include "shipments/shipment_header.h"

#include <QDateTime>

#include "db/value_reading.h"
#include "shipments/document_numbers.h"
#include "shipments/name_lookups.h"
#include "shipments/target_row.h"
#include "shipments/week_of_year.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

using namespace Qt::StringLiterals;

// Import and customs dates at or before this moment are placeholders of the legacy system.
const QDateTime& kFirstRealDate() {
  static const QDateTime date(QDate(2002, 1, 1), QTime(0, 0));
  return date;
}

QString JobStatus(qint64 goods_status) { return goods_status == 5 ? u"业务封帐"_s : u"接受委托"_s; }

QString ChargeStatus(qint64 status) { return status == 1 ? u"费用封帐"_s : u"录入状态"_s; }

QString JobType(const QString& posted) { return posted == u"V"_s ? u"更改单"_s : u"普通货"_s; }

// The empty text for a legacy code that has no target term: the column is then left unwritten.
QString ShipmentMode(const QString& bstype) {
  if (bstype == u"GENERAL"_s) return u"整箱"_s;
  if (bstype == u"MASTER"_s) return u"拼箱主票"_s;
  if (bstype == u"LCL"_s) return u"拼箱分票"_s;
  return {};
}

QString FreightTerms(const QString& mblfrt) {
  if (mblfrt == u"PP"_s) return u"FREIGHT PREPAID"_s;
  if (mblfrt == u"CC"_s) return u"FREIGHT COLLECT"_s;
  return {};
}

}  // namespace

void MapShipmentHeader(Workspace& ws, const QString& key) {
  Dataset& card = ws.busicard;
  Dataset& row = ws.t_op_seae;
  auto text = [&card](const QString& column) { return card.FieldByName(column).AsString(); };
  auto customer = [&ws, &text](const QString& label, const QString& column) {
    return LookupCustomerName(ws, label, text(column));
  };
  auto later_date = [&row, &card](const QString& target, const QString& column) {
    const QDateTime value = card.FieldByName(column).AsDateTime();
    if (value > kFirstRealDate()) Put(row, target, DateText(value));
  };

  Put(row, u"编号"_s, key);
  Put(row, u"主编号"_s, key);
  Put(row, u"会计期间"_s, DateText(card.FieldByName(u"BSDATE"_s).AsDateTime()));
  // Job number and week follow the accounting date as stored, without its time of day.
  const QDate period = row.FieldByName(u"会计期间"_s).AsDateTime().date();
  Put(row, u"业务编号"_s, NextDocumentNo(ws, u"SI"_s, period));
  Put(row, u"委托编号"_s, text(u"BSNO"_s));
  Put(row, u"主提单号"_s, text(u"MBLNO"_s));
  Put(row, u"分提单号"_s, text(u"HBLNO"_s));
  Put(row, u"业务状态"_s, JobStatus(card.FieldByName(u"GOODSSTATUS"_s).AsInteger()));
  Put(row, u"费用状态"_s, ChargeStatus(card.FieldByName(u"STATUS"_s).AsInteger()));
  Put(row, u"业务类型"_s, JobType(text(u"POSTED"_s)));
  Put(row, u"周次"_s, WeekOfYear(row.FieldByName(u"会计期间"_s).AsDateTime().date()));
  const QString mode = ShipmentMode(text(u"BSTYPE"_s));
  if (!mode.isEmpty()) Put(row, u"装运方式"_s, mode);
  Put(row, u"委托单位"_s, customer(u"委托单位"_s, u"CONTROLLERID"_s));
  Put(row, u"发货人"_s, customer(u"发货人"_s, u"SHIPPERID"_s));
  Put(row, u"收货人"_s, customer(u"收货人"_s, u"CONSIGNEEID"_s));
  Put(row, u"通知人"_s, customer(u"通知人"_s, u"NOTIFYPARTYID"_s));
  Put(row, u"发货人代码"_s, text(u"SHIPPER"_s));
  Put(row, u"收货人代码"_s, text(u"CONSIGNEE"_s));
  Put(row, u"通知人代码"_s, text(u"NOTIFYPARTY"_s));
  Put(row, u"代理"_s, customer(u"代理"_s, u"DAGENTID"_s));
  Put(row, u"场站"_s, customer(u"场站"_s, u"YARDID"_s));
  Put(row, u"船名"_s, LookupVesselName(ws, text(u"VSLID"_s)));
  Put(row, u"航次"_s, text(u"VOYNO"_s));
  later_date(u"进口日期"_s, u"ETD"_s);
  Put(row, u"装货港"_s, text(u"PORTLOAD"_s));
  Put(row, u"卸货港"_s, text(u"PORTDISCHARGE"_s));
  Put(row, u"提单份数"_s, text(u"NOOBL"_s));
  const QString terms = FreightTerms(text(u"MBLFRT"_s));
  if (!terms.isEmpty()) Put(row, u"付费方式"_s, terms);
  Put(row, u"运输条款"_s, text(u"SERVICE"_s));
  Put(row, u"唛头"_s, text(u"MARKS"_s));
  Put(row, u"货物描述"_s, text(u"GOODSDESCRIP"_s));
  Put(row, u"件数"_s, card.FieldByName(u"PKGS"_s).AsInteger());
  Put(row, u"包装"_s, text(u"KINDPKGS"_s));
  Put(row, u"重量"_s, card.FieldByName(u"GROSSWEIGHT"_s).AsFloat());
  Put(row, u"尺码"_s, card.FieldByName(u"MEASUREMENT"_s).AsFloat());
  Put(row, u"件数大写"_s, text(u"TOTALNO"_s));
  for (int n = 1; n <= 10; ++n) Put(row, u"箱型"_s + QString::number(n), 0);
  Put(row, u"其他箱型"_s, 0);
  Put(row, u"箱TEU"_s, 0);
  const QString opid = text(u"OPID"_s);
  Put(row, u"录入人"_s, LookupEmployeeName(ws, u"录入人"_s, opid));
  Put(row, u"录入日期"_s, DateText(card.FieldByName(u"BSDATE"_s).AsDateTime()));
  Put(row, u"操作员"_s, LookupEmployeeName(ws, u"操作员"_s, opid));
  Put(row, u"揽货人"_s, text(u"SALEID"_s));
  Put(row, u"客服员"_s, LookupEmployeeName(ws, u"客服员"_s, opid));
  Put(row, u"航线"_s, text(u"LANEID"_s));
  Put(row, u"船公司"_s, customer(u"船公司"_s, u"CARRIERID"_s));
  Put(row, u"货代公司"_s, customer(u"货代公司"_s, u"FCARRIERID"_s));
  Put(row, u"报关行"_s, customer(u"报关行"_s, u"CUSTBROKERID"_s));
  Put(row, u"备注"_s, text(u"REMARKS"_s));
  Put(row, u"承运车队"_s, customer(u"承运车队"_s, u"MOTORID"_s));
  later_date(u"报关日期"_s, u"CUSTBROKERTIME"_s);
  Put(row, u"操作部门"_s, LookupDeptNameByCode(ws, u"操作部门"_s, opid));
  Put(row, u"销售部门"_s, LookupDeptNameByName(ws, u"销售部门"_s, text(u"SALEID"_s)));
  Put(row, u"业务来源"_s, text(u"MARKET"_s));
  Put(row, u"来源明细"_s, text(u"MARKETNAME"_s));
  Put(row, u"财务"_s, 0);
  for (const QString& standard :
       {u"主提单标准"_s, u"分提单标准"_s, u"委托标准"_s, u"报关标准"_s, u"报检标准"_s}) {
    Put(row, standard, key);
  }
  Put(row, u"分部名称"_s, LookupBranchName(ws, u"分部名称"_s, opid));
  row.Post();
}

}  // namespace seaimport
