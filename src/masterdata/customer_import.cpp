#include "masterdata/customer_import.h"

#include "masterdata/target_reload.h"
#include "workspace/target_transaction.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

// A legacy column and the t_crm_client column it feeds.
struct ColumnPair {
  const char16_t* legacy;
  const char16_t* client;
};

// A custtype column holding exactly "T" grants the role of the client flag beside it.
constexpr ColumnPair kRoleFlags[] = {
    {u"SHIPPERID", u"发货人"},      {u"CONSIGNEEID", u"收货人"},    {u"NOTIFYPARTYID", u"通知人"},
    {u"CARRIERID", u"船公司"},      {u"YARDID", u"场站"},           {u"MOTORID", u"车队"},
    {u"CUSTBROKERID", u"报关行"},   {u"CONTROLLERID", u"委托单位"}, {u"AGENTID", u"代理"},
    {u"LOCALAGENTID", u"国内代理"},
};

// The columns copied as text from customer into t_crm_client, in this order.
constexpr ColumnPair kCopiedColumns[] = {
    {u"CUSTID", u"代码"}, {u"SNAME", u"客户简称"}, {u"CNAME", u"客户全称"}, {u"ADDR", u"通讯地址"},
    {u"EMAIL", u"邮箱"},  {u"TEL", u"电话"},       {u"FAX", u"传真"},
};

QString Text(const char16_t* text) { return QString::fromUtf16(text); }

void AssignRoleFlags(Workspace& ws, const QString& custtype) {
  Dataset& type = ws.qrytemp2;
  type.SetSql(QStringLiteral("select * from custtype where custtype=:custtype"));
  type.SetParam(QStringLiteral("custtype"), custtype);
  type.Open();
  // A type without a custtype row reads as empty texts and grants nothing.
  for (const ColumnPair& role : kRoleFlags) {
    if (type.FieldByName(Text(role.legacy)).AsString() == QStringLiteral("T")) {
      ws.t_crm_client.FieldByName(Text(role.client)).SetValue(1);
    }
  }
}

void CopyCustomer(Workspace& ws, const QVariant& entered_by) {
  Dataset& customer = ws.qrytemp;
  Dataset& client = ws.t_crm_client;
  // Both keys are tested against the customers of this run only: the table was emptied first.
  if (client.Locate(QStringLiteral("客户简称"),
                    customer.FieldByName(QStringLiteral("SNAME")).AsString())) {
    return;
  }
  if (client.Locate(QStringLiteral("代码"),
                    customer.FieldByName(QStringLiteral("CUSTID")).AsString())) {
    return;
  }
  client.Insert();
  for (const ColumnPair& column : kCopiedColumns) {
    client.FieldByName(Text(column.client))
        .SetAsString(customer.FieldByName(Text(column.legacy)).AsString());
  }
  client.FieldByName(QStringLiteral("录入人")).SetValue(entered_by);
  client.FieldByName(QStringLiteral("快捷代码"))
      .SetAsString(customer.FieldByName(QStringLiteral("SUMMARY")).AsString());
  AssignRoleFlags(ws, customer.FieldByName(QStringLiteral("CUSTTYPE")).AsString());
  client.Post();
}

}  // namespace

void t_crm_clientAfterInsert(Dataset& data_set) {
  data_set.FieldByName(QStringLiteral("客户性质")).SetAsString(QStringLiteral("其他"));
  data_set.FieldByName(QStringLiteral("结费类型")).SetAsString(QStringLiteral("约定天数"));
}

void ImportCustomers(Workspace& ws) {
  ws.t_crm_client.SetAfterInsert(t_crm_clientAfterInsert);
  RunInTargetTransaction(ws, QStringLiteral("导入客户资料"), [&] {
    // Every customer of the run is entered by the first staff member (null when there is none).
    ws.t_sys_employee.First();
    const QVariant entered_by = ws.t_sys_employee.FieldValues(QStringLiteral("姓名"));
    DeleteThroughTemp(ws, {QStringLiteral("delete from t_crm_client_link"),
                           QStringLiteral("delete from t_crm_client_linkman"),
                           QStringLiteral("delete from t_crm_client_contract"),
                           QStringLiteral("delete from t_crm_client_limited"),
                           QStringLiteral("delete from t_crm_client_trade"),
                           QStringLiteral("delete from t_crm_client")});
    ReadAfresh(ws.t_crm_client);
    Dataset& customer = ws.qrytemp;
    customer.SetSql(QStringLiteral("select * from customer"));
    customer.Open();
    ws.record().RecordsRead(customer.RecordCount());
    for (customer.First(); !customer.Eof(); customer.Next()) {
      ForRecord(QStringLiteral("customer CUSTID=%1")
                    .arg(customer.FieldByName(QStringLiteral("CUSTID")).AsString()),
                [&] { CopyCustomer(ws, entered_by); });
    }
    ws.t_crm_client.Close();
  });
}

}  // namespace seaimport
