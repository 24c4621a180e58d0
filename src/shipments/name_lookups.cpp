#include "shipments/name_lookups.h"

#include <algorithm>

#include "shipments/name_book.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

// The name of a blank code, and of an unknown vessel: the empty text, which is written as such.
QString EmptyName() { return QStringLiteral(""); }

// The code itself, after the log line that says where it was met.
QString Unresolved(NameBook& names, const QString& line, const QString& kind, const QString& label,
                   const QString& code) {
  names.ws().log().Add(line);
  names.ws().record().Unresolved(kind, label, code);
  return code;
}

// The target's employee table by one column; falls back to the key after a log line.
QString EmployeeValue(NameBook& names, NameQuery query, const QString& missing_text,
                      const QString& kind, const QString& label, const QString& code) {
  if (IsBlankCode(code)) return EmptyName();
  if (std::optional<QString> value = names.Answer(query, code)) return *value;
  return Unresolved(names, missing_text + label + QStringLiteral(":") + code, kind, QString(),
                    code);
}

// The target's name where it has one, else the legacy database's; nothing when neither has.
std::optional<QString> TargetThenLegacy(NameBook& names, NameQuery target, const QString& code) {
  if (std::optional<QString> name = names.Answer(target, code)) return name;
  return names.Answer(*FallbackOf(target), code);
}

}  // namespace

bool IsBlankCode(const QString& code) {
  return std::all_of(code.begin(), code.end(), [](QChar c) { return c.unicode() <= 0x20; });
}

QString LookupCustomerName(NameBook& names, const QString& label, const QString& code) {
  if (IsBlankCode(code)) return EmptyName();
  if (std::optional<QString> name = TargetThenLegacy(names, NameQuery::kClientShortName, code)) {
    return *name;
  }
  return Unresolved(names, QStringLiteral("客户资料不存在--") + label + QStringLiteral(":") + code,
                    QStringLiteral("customer"), label, code);
}

QString LookupEmployeeName(NameBook& names, const QString& label, const QString& code) {
  return EmployeeValue(names, NameQuery::kEmployeeName, QStringLiteral("员工资料不存在--"),
                       QStringLiteral("employee"), label, code);
}

QString LookupDeptNameByCode(NameBook& names, const QString& label, const QString& code) {
  return EmployeeValue(names, NameQuery::kDeptByCode, QStringLiteral("部门资料不存在--"),
                       QStringLiteral("department"), label, code);
}

QString LookupDeptNameByName(NameBook& names, const QString& label, const QString& name) {
  return EmployeeValue(names, NameQuery::kDeptByName, QStringLiteral("部门资料不存在--"),
                       QStringLiteral("department"), label, name);
}

QString LookupBranchName(NameBook& names, const QString& label, const QString& code) {
  return EmployeeValue(names, NameQuery::kBranchName, QStringLiteral("分部资料不存在--"),
                       QStringLiteral("branch"), label, code);
}

QString LookupVesselName(NameBook& names, const QString& code) {
  if (IsBlankCode(code)) return EmptyName();
  return names.Answer(NameQuery::kLegacyVessel, code).value_or(EmptyName());
}

QString LookupFeeName(NameBook& names, const QString& code) {
  if (IsBlankCode(code)) return EmptyName();
  if (std::optional<QString> name = TargetThenLegacy(names, NameQuery::kFeeName, code)) {
    return *name;
  }
  return Unresolved(names, QStringLiteral("费用名称不存在--':") + code, QStringLiteral("fee name"),
                    QString(), code);
}

}  // namespace seaimport
