#include "shipments/name_lookups.h"

#include <algorithm>

#include "workspace/workspace.h"

namespace seaimport {
namespace {

// The name of a blank code, and of an unknown vessel: the empty text, which is written as such.
QString EmptyName() { return QStringLiteral(""); }

// Runs a one-column query keyed by the code on a scratch query and takes the first row's value.
// The statement texts are constant, so each is prepared once per connection and reused.
bool FirstValue(Dataset& scratch, const QString& sql, const QString& code, QString* value) {
  scratch.Close();
  scratch.SetSql(sql);
  scratch.SetParam(QStringLiteral("code"), code);
  scratch.Open();
  if (scratch.IsEmpty()) return false;
  scratch.First();
  *value = Field(&scratch, 0).AsString();
  return true;
}

// The target's employee table by one column; falls back to the key after a log line.
QString EmployeeValue(Workspace& ws, const QString& sql, const QString& missing_text,
                      const QString& kind, const QString& label, const QString& code) {
  if (IsBlankCode(code)) return EmptyName();
  QString value;
  if (FirstValue(ws.temp, sql, code, &value)) return value;
  ws.log().Add(missing_text + label + QStringLiteral(":") + code);
  ws.record().Unresolved(kind, QString(), code);
  return code;
}

}  // namespace

bool IsBlankCode(const QString& code) {
  return std::all_of(code.begin(), code.end(), [](QChar c) { return c.unicode() <= 0x20; });
}

QString LookupCustomerName(Workspace& ws, const QString& label, const QString& code) {
  if (IsBlankCode(code)) return EmptyName();
  QString name;
  // The target's name wins, so the legacy table is read only when the target has none.
  if (FirstValue(ws.temp, QStringLiteral("select 客户简称 from t_crm_client where 代码=:code"),
                 code, &name)) {
    return name;
  }
  if (FirstValue(ws.qrytemp, QStringLiteral("select sname from customer where custid=:code"), code,
                 &name)) {
    return name;
  }
  ws.log().Add(QStringLiteral("客户资料不存在--") + label + QStringLiteral(":") + code);
  ws.record().Unresolved(QStringLiteral("customer"), label, code);
  return code;
}

QString LookupEmployeeName(Workspace& ws, const QString& label, const QString& code) {
  return EmployeeValue(ws, QStringLiteral("select 姓名 from t_sys_employee where 代码=:code"),
                       QStringLiteral("员工资料不存在--"), QStringLiteral("employee"), label, code);
}

QString LookupDeptNameByCode(Workspace& ws, const QString& label, const QString& code) {
  return EmployeeValue(ws, QStringLiteral("select 部门名称 from t_sys_employee where 代码=:code"),
                       QStringLiteral("部门资料不存在--"), QStringLiteral("department"), label,
                       code);
}

QString LookupDeptNameByName(Workspace& ws, const QString& label, const QString& name) {
  return EmployeeValue(ws, QStringLiteral("select 部门名称 from t_sys_employee where 姓名=:code"),
                       QStringLiteral("部门资料不存在--"), QStringLiteral("department"), label,
                       name);
}

QString LookupBranchName(Workspace& ws, const QString& label, const QString& code) {
  return EmployeeValue(ws, QStringLiteral("select 分部名称 from t_sys_employee where 代码=:code"),
                       QStringLiteral("分部资料不存在--"), QStringLiteral("branch"), label, code);
}

QString LookupVesselName(Workspace& ws, const QString& code) {
  if (IsBlankCode(code)) return EmptyName();
  QString name = EmptyName();
  FirstValue(ws.qrytemp, QStringLiteral("select ename from vesselvoy where vslid=:code"), code,
             &name);
  return name;
}

QString LookupFeeName(Workspace& ws, const QString& code) {
  if (IsBlankCode(code)) return EmptyName();
  QString name;
  if (FirstValue(ws.temp, QStringLiteral("select 中文名 from t_code_fee where 代码=:code"), code,
                 &name)) {
    return name;
  }
  if (FirstValue(ws.qrytemp, QStringLiteral("select cname from accounts where accid=:code"), code,
                 &name)) {
    return name;
  }
  ws.log().Add(QStringLiteral("费用名称不存在--':") + code);
  ws.record().Unresolved(QStringLiteral("fee name"), QString(), code);
  return code;
}

}  // namespace seaimport
