/*
 * Resets four reference tables of the target to constant content: the container type codes, the
 * single row that maps a shipment's numbered container columns to types, the permission catalogue,
 * and the administrator's data attributes. WriteTargetReferenceRows deletes all four tables and
 * refills them in one transaction. On any exception the transaction is rolled back and the
 * exception is rethrown, so either every table holds the new rows or all four are as before.
 */
#include <QVariantList>

#include "db/connection.h"
#include "demo/demo_generator.h"
#include "demo/table_writer.h"

namespace seaimport {
namespace {

// Converts the UTF-8 literals of this file; fromLatin1 is used only for the ASCII codes.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Container types: code, type and size. 53HC has a size the TEU rule does not know.
constexpr const char* kContainerTypes[][3] = {
    {"20GP", "GP", "20"}, {"20HC", "HC", "20"}, {"40GP", "GP", "40"}, {"40HC", "HC", "40"},
    {"45HC", "HC", "45"}, {"20RF", "RF", "20"}, {"40RF", "RF", "40"}, {"20OT", "OT", "20"},
    {"40OT", "OT", "40"}, {"20FR", "FR", "20"}, {"40FR", "FR", "40"}, {"20TK", "TK", "20"},
    {"53HC", "HC", "53"},
};

// Which type each numbered column of a shipment counts; the tenth column counts nothing.
constexpr const char* kColumnTypes[] = {"20GP", "40GP", "40HC", "45HC", "20RF",
                                        "40RF", "20OT", "40OT", "20FR", nullptr};

struct Permission {
  const char* code;
  const char* module;
  const char* section;
  const char* name;
};

constexpr Permission kPermissions[] = {
    {"010101", "海运进口", "业务录入", "新增"},     {"010102", "海运进口", "业务录入", "修改"},
    {"010103", "海运进口", "业务录入", "删除"},     {"010104", "海运进口", "业务录入", "查询"},
    {"010201", "海运进口", "费用录入", "新增"},     {"010202", "海运进口", "费用录入", "修改"},
    {"010203", "海运进口", "费用录入", "删除"},     {"010204", "海运进口", "费用录入", "审核"},
    {"010301", "海运进口", "单证", "打印到货通知"}, {"010302", "海运进口", "单证", "打印提货单"},
    {"020101", "海运出口", "业务录入", "新增"},     {"020102", "海运出口", "业务录入", "修改"},
    {"020103", "海运出口", "业务录入", "删除"},     {"020104", "海运出口", "业务录入", "查询"},
    {"020201", "海运出口", "费用录入", "新增"},     {"020202", "海运出口", "费用录入", "审核"},
    {"020301", "海运出口", "单证", "打印提单"},     {"030101", "财务管理", "结算", "新增"},
    {"030102", "财务管理", "结算", "审核"},         {"030103", "财务管理", "结算", "核销"},
    {"030201", "财务管理", "发票", "开票"},         {"030202", "财务管理", "发票", "作废"},
    {"030301", "财务管理", "报表", "利润报表"},     {"040101", "基础资料", "客户资料", "新增"},
    {"040102", "基础资料", "客户资料", "修改"},     {"040103", "基础资料", "客户资料", "删除"},
    {"040201", "基础资料", "费用名称", "维护"},     {"040301", "基础资料", "航线", "维护"},
    {"050101", "系统管理", "用户管理", "维护"},     {"050201", "系统管理", "权限设置", "维护"},
};

// The data attributes a fresh target knows, held by its administrator. 3006 is one that staff
// never receive.
constexpr const char* kDataAttributes[] = {"3001", "3002", "3003", "3006"};

void WriteContainerTypes(Connection& target) {
  TableWriter types(target, QStringLiteral("t_code_ctn"),
                    {U("代码"), U("表现形式"), U("箱型"), U("尺寸")});
  for (const auto& type : kContainerTypes) {
    const QString code = QString::fromLatin1(type[0]);
    // The display form puts an apostrophe after the size digits, so "20GP" becomes "20'GP".
    // left(2) assumes every code starts with exactly two digits.
    types.Write({code, code.left(2) + '\'' + code.mid(2), QString::fromLatin1(type[1]),
                 QString::fromLatin1(type[2])});
  }
  // t_code_ctn_de gets a single row with id 1 and columns 箱型1 to 箱型10. Each column holds the type
  // that shipment column counts.
  QStringList columns{QStringLiteral("id")};
  QVariantList values{1};
  // There are ten entries, so i runs from 0 to 9. The null tenth entry becomes an invalid
  // QVariant, which TableWriter writes as null.
  for (int i = 0; i < int(std::size(kColumnTypes)); ++i) {
    columns << U("箱型") + QString::number(i + 1);
    values << (kColumnTypes[i] ? QVariant(QString::fromLatin1(kColumnTypes[i])) : QVariant());
  }
  // A temporary writer is enough here, because this table receives only one row.
  TableWriter(target, QStringLiteral("t_code_ctn_de"), columns).Write(values);
}

void WritePermissions(Connection& target) {
  TableWriter catalogue(target, QStringLiteral("t_sys_code"),
                        {U("权限代码"), U("一级模块"), U("二级模块"), U("权限名称")});
  for (const Permission& permission : kPermissions) {
    catalogue.Write({QString::fromLatin1(permission.code), U(permission.module),
                     U(permission.section), U(permission.name)});
  }
  TableWriter data(target, QStringLiteral("t_sys_code_data"),
                   {U("人员"), U("属性"), U("是否可视"), U("是否操作"), U("职员")});
  // The administrator is both the person (人员) and the staff member (职员) of each attribute row,
  // with both flags set to 1.
  const QString administrator = U("系统管理员");
  for (const char* attribute : kDataAttributes) {
    data.Write({administrator, QString::fromLatin1(attribute), 1, 1, administrator});
  }
}

}  // namespace

void WriteTargetReferenceRows(Connection& target) {
  target.BeginTrans();
  try {
    // The deletes run inside the same transaction as the inserts, so running this again replaces
    // the rows rather than duplicating them.
    for (const char* table : {"t_code_ctn", "t_code_ctn_de", "t_sys_code", "t_sys_code_data"}) {
      target.Exec(QStringLiteral("delete from ") + QString::fromLatin1(table));
    }
    WriteContainerTypes(target);
    WritePermissions(target);
    target.CommitTrans();
  } catch (...) {
    // The rollback runs before the rethrow so the deletes are undone before the caller sees the
    // error.
    target.RollbackTrans();
    throw;
  }
}

}  // namespace seaimport
