/*
 * Maps each NameQuery to the column, table and key it reads, to the database it is asked on, and
 * to the legacy query used when the target's finds nothing. NameBook builds its union branches
 * from SelectOf, or from ListSelectOf where the dialect takes a list of codes as one value.
 */
#include "shipments/name_queries.h"

#include "db/dialect.h"

namespace seaimport {
namespace {

// UTF-16 literals, turned into QString only when a statement is built.
struct Source {
  const char16_t* column;
  const char16_t* table;
  const char16_t* key;
};

Source SourceOf(NameQuery query) {
  switch (query) {
    case NameQuery::kClientShortName:
      return {u"客户简称", u"t_crm_client", u"代码"};
    case NameQuery::kEmployeeName:
      return {u"姓名", u"t_sys_employee", u"代码"};
    case NameQuery::kDeptByCode:
      return {u"部门名称", u"t_sys_employee", u"代码"};
    case NameQuery::kDeptByName:
      return {u"部门名称", u"t_sys_employee", u"姓名"};
    case NameQuery::kBranchName:
      return {u"分部名称", u"t_sys_employee", u"代码"};
    case NameQuery::kFeeName:
      return {u"中文名", u"t_code_fee", u"代码"};
    case NameQuery::kLegacyCustomer:
      return {u"sname", u"customer", u"custid"};
    case NameQuery::kLegacyVessel:
      return {u"ename", u"vesselvoy", u"vslid"};
    case NameQuery::kLegacyFee:
      return {u"cname", u"accounts", u"accid"};
  }
  return {u"", u"", u""};
}

}  // namespace

NameSide SideOf(NameQuery query) {
  switch (query) {
    case NameQuery::kClientShortName:
    case NameQuery::kEmployeeName:
    case NameQuery::kDeptByCode:
    case NameQuery::kDeptByName:
    case NameQuery::kBranchName:
    case NameQuery::kFeeName:
      return NameSide::kTarget;
    case NameQuery::kLegacyCustomer:
    case NameQuery::kLegacyVessel:
    case NameQuery::kLegacyFee:
      return NameSide::kLegacy;
  }
  return NameSide::kTarget;
}

// Only customer short names and fee names fall back to the legacy database; employee, department,
// branch and vessel queries have no fallback.
std::optional<NameQuery> FallbackOf(NameQuery query) {
  switch (query) {
    case NameQuery::kClientShortName:
      return NameQuery::kLegacyCustomer;
    case NameQuery::kFeeName:
      return NameQuery::kLegacyFee;
    default:
      return std::nullopt;
  }
}

QString SelectOf(NameQuery query, int tag) {
  const Source source = SourceOf(query);
  // kFeeName with tag 3 gives "select 3 as q, 中文名 as v from t_code_fee where 代码=?"; q carries the
  // tag back, so each result row can be matched to its question.
  return QStringLiteral("select %1 as q, %2 as v from %3 where %4=?")
      .arg(tag)
      .arg(QString::fromUtf16(source.column), QString::fromUtf16(source.table),
           QString::fromUtf16(source.key));
}

QString ListSelectOf(NameQuery query, const Dialect& dialect) {
  const Source source = SourceOf(query);
  // The dialect decides: an empty result means no list form, and AskOn then writes one branch per
  // code.
  return dialect.SelectByKeyList(QString::fromUtf16(source.column),
                                 QString::fromUtf16(source.table), QString::fromUtf16(source.key));
}

}  // namespace seaimport
