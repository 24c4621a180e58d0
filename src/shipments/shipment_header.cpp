/*
 * Fills one target shipment header from the current busicard row, resolving legacy codes into
 * names. AddHeaderNameQuestions collects the lookups the header needs so that NameBook can ask
 * them together. MapShipmentHeader then makes the matching lookups column by column, writes the
 * pending t_op_seae row and posts it. kParties ties each party column to its legacy id column, and
 * both functions read it. The caller must have inserted the row before MapShipmentHeader runs.
 */
#include "shipments/shipment_header.h"

#include <array>

#include "db/value_reading.h"
#include "shipments/document_numbers.h"
#include "shipments/name_book.h"
#include "shipments/name_lookups.h"
#include "shipments/target_row.h"
#include "shipments/week_of_year.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

// Import and customs dates at or before this moment are placeholders of the legacy system.
const WallClock kFirstRealDate(QDate(2002, 1, 1));

// Only a GOODSSTATUS of exactly 5 gives 业务封帐; every other value gives 接受委托.
QString JobStatus(qint64 goods_status) {
  return goods_status == 5 ? QStringLiteral("业务封帐") : QStringLiteral("接受委托");
}

// Only a STATUS of 1 gives 费用封帐; any other value, 0 included, gives 录入状态.
QString ChargeStatus(qint64 status) {
  return status == 1 ? QStringLiteral("费用封帐") : QStringLiteral("录入状态");
}

// The comparison is exact and case-sensitive: "v" or "V " falls through to 普通货.
QString JobType(const QString& posted) {
  return posted == QStringLiteral("V") ? QStringLiteral("更改单") : QStringLiteral("普通货");
}

// The empty text for a legacy code that has no target term: the column is then left unwritten.
QString ShipmentMode(const QString& bstype) {
  // Matching is exact and case-sensitive, so "general" or "LCL " gives the empty text and 装运方式
  // stays unwritten.
  if (bstype == QStringLiteral("GENERAL")) return QStringLiteral("整箱");
  if (bstype == QStringLiteral("MASTER")) return QStringLiteral("拼箱主票");
  if (bstype == QStringLiteral("LCL")) return QStringLiteral("拼箱分票");
  return {};
}

// Any code but exactly "PP" or "CC", for example "pp" or a blank, leaves 付费方式 unwritten.
QString FreightTerms(const QString& mblfrt) {
  if (mblfrt == QStringLiteral("PP")) return QStringLiteral("FREIGHT PREPAID");
  if (mblfrt == QStringLiteral("CC")) return QStringLiteral("FREIGHT COLLECT");
  return {};
}

// The party columns: the target column, which is also the label of a log line, and the legacy
// customer id it is named from.
struct Party {
  // The label is both the lookup key for PartyIdColumn and the label handed to LookupCustomerName.
  const char16_t* label;
  const char16_t* id_column;
};
// The labels must match, character for character, the labels MapShipmentHeader passes to its
// customer lambda, or PartyIdColumn finds no column.
constexpr std::array<Party, 10> kParties{{{u"委托单位", u"CONTROLLERID"},
                                          {u"发货人", u"SHIPPERID"},
                                          {u"收货人", u"CONSIGNEEID"},
                                          {u"通知人", u"NOTIFYPARTYID"},
                                          {u"代理", u"DAGENTID"},
                                          {u"场站", u"YARDID"},
                                          {u"船公司", u"CARRIERID"},
                                          {u"货代公司", u"FCARRIERID"},
                                          {u"报关行", u"CUSTBROKERID"},
                                          {u"承运车队", u"MOTORID"}}};

// This is a linear scan of the ten entries; a label that is not in kParties yields the empty text.
QString PartyIdColumn(const QString& label) {
  for (const Party& party : kParties) {
    if (label == QStringView(party.label)) return QString::fromUtf16(party.id_column);
  }
  return {};
}

}  // namespace

// The OPID code is asked under three queries (employee, department by code, branch) and SALEID
// under one (department by name). These mirror the lookups MapShipmentHeader makes for those
// columns.
void AddHeaderNameQuestions(Dataset& card, std::vector<NameBook::Question>& questions) {
  auto add = [&](NameQuery query, const QString& column) {
    const QString code = card.FieldByName(column).AsString();
    if (!IsBlankCode(code)) questions.emplace_back(query, code);
  };
  for (const Party& party : kParties) {
    add(NameQuery::kClientShortName, QString::fromUtf16(party.id_column));
  }
  add(NameQuery::kLegacyVessel, QStringLiteral("VSLID"));
  add(NameQuery::kEmployeeName, QStringLiteral("OPID"));
  add(NameQuery::kDeptByCode, QStringLiteral("OPID"));
  add(NameQuery::kDeptByName, QStringLiteral("SALEID"));
  add(NameQuery::kBranchName, QStringLiteral("OPID"));
}

void MapShipmentHeader(Workspace& ws, NameBook& names, const QString& key) {
  Dataset& card = ws.busicard;
  Dataset& row = ws.t_op_seae;
  auto text = [&card](const QString& column) { return card.FieldByName(column).AsString(); };
  // Goes from label to legacy id column to code, then to the customer name. The label travels
  // along so that the lookup can name the column it was filling.
  auto customer = [&names, &text](const QString& label) {
    return LookupCustomerName(names, label, text(PartyIdColumn(label)));
  };
  // The comparison is strict: a date exactly at 2002-01-01 00:00, or any earlier date, leaves the
  // target column unwritten rather than written empty.
  auto later_date = [&row, &card](const QString& target, const QString& column) {
    const WallClock value = card.FieldByName(column).AsDateTime();
    if (value > kFirstRealDate) Put(row, target, DateText(value));
  };

  Put(row, QStringLiteral("编号"), key);
  Put(row, QStringLiteral("主编号"), key);
  Put(row, QStringLiteral("会计期间"),
      DateText(card.FieldByName(QStringLiteral("BSDATE")).AsDateTime()));
  // Job number and week follow the accounting date as stored, without its time of day.
  const QDate period = row.FieldByName(QStringLiteral("会计期间")).AsDateTime().date();
  // 会计期间 must be put before this line, because the period is read back from the row and the job
  // number is drawn for that date.
  Put(row, QStringLiteral("业务编号"), NextDocumentNo(ws, QStringLiteral("SI"), period));
  Put(row, QStringLiteral("委托编号"), text(QStringLiteral("BSNO")));
  Put(row, QStringLiteral("主提单号"), text(QStringLiteral("MBLNO")));
  Put(row, QStringLiteral("分提单号"), text(QStringLiteral("HBLNO")));
  Put(row, QStringLiteral("业务状态"),
      JobStatus(card.FieldByName(QStringLiteral("GOODSSTATUS")).AsInteger()));
  Put(row, QStringLiteral("费用状态"),
      ChargeStatus(card.FieldByName(QStringLiteral("STATUS")).AsInteger()));
  Put(row, QStringLiteral("业务类型"), JobType(text(QStringLiteral("POSTED"))));
  // The week is taken from the same stored date. For example, 2008-01-02 gives week 1, while
  // 2008-01-01 counts as week 53 of 2007.
  Put(row, QStringLiteral("周次"),
      WeekOfYear(row.FieldByName(QStringLiteral("会计期间")).AsDateTime().date()));
  const QString mode = ShipmentMode(text(QStringLiteral("BSTYPE")));
  if (!mode.isEmpty()) Put(row, QStringLiteral("装运方式"), mode);
  Put(row, QStringLiteral("委托单位"), customer(QStringLiteral("委托单位")));
  Put(row, QStringLiteral("发货人"), customer(QStringLiteral("发货人")));
  Put(row, QStringLiteral("收货人"), customer(QStringLiteral("收货人")));
  Put(row, QStringLiteral("通知人"), customer(QStringLiteral("通知人")));
  // These three take the raw legacy text, unlike the party columns above, which take names
  // resolved from the *ID columns.
  Put(row, QStringLiteral("发货人代码"), text(QStringLiteral("SHIPPER")));
  Put(row, QStringLiteral("收货人代码"), text(QStringLiteral("CONSIGNEE")));
  Put(row, QStringLiteral("通知人代码"), text(QStringLiteral("NOTIFYPARTY")));
  Put(row, QStringLiteral("代理"), customer(QStringLiteral("代理")));
  Put(row, QStringLiteral("场站"), customer(QStringLiteral("场站")));
  Put(row, QStringLiteral("船名"), LookupVesselName(names, text(QStringLiteral("VSLID"))));
  Put(row, QStringLiteral("航次"), text(QStringLiteral("VOYNO")));
  later_date(QStringLiteral("进口日期"), QStringLiteral("ETD"));
  Put(row, QStringLiteral("装货港"), text(QStringLiteral("PORTLOAD")));
  Put(row, QStringLiteral("卸货港"), text(QStringLiteral("PORTDISCHARGE")));
  Put(row, QStringLiteral("提单份数"), text(QStringLiteral("NOOBL")));
  const QString terms = FreightTerms(text(QStringLiteral("MBLFRT")));
  if (!terms.isEmpty()) Put(row, QStringLiteral("付费方式"), terms);
  Put(row, QStringLiteral("运输条款"), text(QStringLiteral("SERVICE")));
  Put(row, QStringLiteral("唛头"), text(QStringLiteral("MARKS")));
  Put(row, QStringLiteral("货物描述"), text(QStringLiteral("GOODSDESCRIP")));
  // Counts are read as integers and weight and measurement as floats; the other columns are copied
  // as text.
  Put(row, QStringLiteral("件数"), card.FieldByName(QStringLiteral("PKGS")).AsInteger());
  Put(row, QStringLiteral("包装"), text(QStringLiteral("KINDPKGS")));
  Put(row, QStringLiteral("重量"), card.FieldByName(QStringLiteral("GROSSWEIGHT")).AsFloat());
  Put(row, QStringLiteral("尺码"), card.FieldByName(QStringLiteral("MEASUREMENT")).AsFloat());
  Put(row, QStringLiteral("件数大写"), text(QStringLiteral("TOTALNO")));
  // Writes zeros to the ten columns 箱型1 to 箱型10.
  for (int n = 1; n <= 10; ++n) Put(row, QStringLiteral("箱型") + QString::number(n), 0);
  Put(row, QStringLiteral("其他箱型"), 0);
  Put(row, QStringLiteral("箱TEU"), 0);
  // One operator code feeds five columns: 录入人, 操作员, 客服员, 操作部门 and 分部名称. Each lookup gets its own
  // label, so an unresolved code is reported per column.
  const QString opid = text(QStringLiteral("OPID"));
  Put(row, QStringLiteral("录入人"), LookupEmployeeName(names, QStringLiteral("录入人"), opid));
  Put(row, QStringLiteral("录入日期"),
      DateText(card.FieldByName(QStringLiteral("BSDATE")).AsDateTime()));
  Put(row, QStringLiteral("操作员"), LookupEmployeeName(names, QStringLiteral("操作员"), opid));
  // SALEID is written raw here and also resolved into 销售部门 through the by-name department lookup.
  Put(row, QStringLiteral("揽货人"), text(QStringLiteral("SALEID")));
  Put(row, QStringLiteral("客服员"), LookupEmployeeName(names, QStringLiteral("客服员"), opid));
  Put(row, QStringLiteral("航线"), text(QStringLiteral("LANEID")));
  Put(row, QStringLiteral("船公司"), customer(QStringLiteral("船公司")));
  Put(row, QStringLiteral("货代公司"), customer(QStringLiteral("货代公司")));
  Put(row, QStringLiteral("报关行"), customer(QStringLiteral("报关行")));
  Put(row, QStringLiteral("备注"), text(QStringLiteral("REMARKS")));
  Put(row, QStringLiteral("承运车队"), customer(QStringLiteral("承运车队")));
  later_date(QStringLiteral("报关日期"), QStringLiteral("CUSTBROKERTIME"));
  Put(row, QStringLiteral("操作部门"),
      LookupDeptNameByCode(names, QStringLiteral("操作部门"), opid));
  Put(row, QStringLiteral("销售部门"),
      LookupDeptNameByName(names, QStringLiteral("销售部门"), text(QStringLiteral("SALEID"))));
  Put(row, QStringLiteral("业务来源"), text(QStringLiteral("MARKET")));
  Put(row, QStringLiteral("来源明细"), text(QStringLiteral("MARKETNAME")));
  Put(row, QStringLiteral("财务"), 0);
  // All five 标准 columns take the shipment key itself.
  for (const QString& standard :
       {QStringLiteral("主提单标准"), QStringLiteral("分提单标准"), QStringLiteral("委托标准"),
        QStringLiteral("报关标准"), QStringLiteral("报检标准")}) {
    Put(row, standard, key);
  }
  Put(row, QStringLiteral("分部名称"), LookupBranchName(names, QStringLiteral("分部名称"), opid));
  // Post comes after every Put; any column set after it would not be part of the posted row.
  row.Post();
}

}  // namespace seaimport
