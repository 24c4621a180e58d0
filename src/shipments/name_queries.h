#pragma once

#include <QString>
#include <optional>

namespace seaimport {

class Dialect;

// The single-value questions the name lookups put to a database: one column of the rows whose key
// column equals a legacy code.
enum class NameQuery {
  // Target.
  kClientShortName,  // t_crm_client.客户简称 by 代码
  kEmployeeName,     // t_sys_employee.姓名 by 代码
  kDeptByCode,       // t_sys_employee.部门名称 by 代码
  kDeptByName,       // t_sys_employee.部门名称 by 姓名
  kBranchName,       // t_sys_employee.分部名称 by 代码
  kFeeName,          // t_code_fee.中文名 by 代码
  // Legacy.
  kLegacyCustomer,  // customer.sname by custid
  kLegacyVessel,    // vesselvoy.ename by vslid
  kLegacyFee,       // accounts.cname by accid
};
constexpr int kNameQueryCount = int(NameQuery::kLegacyFee) + 1;

enum class NameSide { kTarget, kLegacy };

NameSide SideOf(NameQuery query);
// The legacy question asked when the target's has no row (its name wins where it has one), or
// nothing.
std::optional<NameQuery> FallbackOf(NameQuery query);
// One question as a branch of a union: "select <tag> as q, <column> as v from <table> where
// <key>=?", the positional marker taking the code.
QString SelectOf(NameQuery query, int tag);
// One question for a list of codes, where the engine takes a list as one value
// (Dialect::SelectByKeyList); empty elsewhere.
QString ListSelectOf(NameQuery query, const Dialect& dialect);

}  // namespace seaimport
