#include "masterdata/default_permissions.h"

namespace seaimport {
namespace {

const QStringList& CatalogueColumns() {
  static const QStringList columns{QStringLiteral("权限代码"), QStringLiteral("一级模块"),
                                   QStringLiteral("二级模块"), QStringLiteral("权限名称")};
  return columns;
}

}  // namespace

DefaultPermissions::DefaultPermissions(Workspace& ws)
    : code_emp_(ws.t_sys_code_emp, CatalogueColumns() + QStringList{QStringLiteral("人员"),
                                                                      QStringLiteral("是否可操作")}),
      code_data_(ws.t_sys_code_data,
                 {QStringLiteral("人员"), QStringLiteral("属性"), QStringLiteral("是否可视"),
                  QStringLiteral("是否操作"), QStringLiteral("职员")}),
      code_sql_(ws.t_sys_code_sql,
                {QStringLiteral("人员"), QStringLiteral("属性"), QStringLiteral("可视范围")}) {
  Dataset& catalogue = ws.t_sys_code;
  for (catalogue.First(); !catalogue.Eof(); catalogue.Next()) {
    QVariantList permission;
    for (const QString& column : CatalogueColumns()) permission << catalogue.FieldValues(column);
    catalogue_.push_back(permission);
  }
  MemoryTable& attributes = ws.memtblDetail;
  for (attributes.First(); !attributes.Eof(); attributes.Next()) {
    attributes_ << attributes.FieldValues(QStringLiteral("属性"));
  }
  for (ws.qrytemp2.First(); !ws.qrytemp2.Eof(); ws.qrytemp2.Next()) {
    staff_names_ << ws.qrytemp2.FieldByName(QStringLiteral("OPNAME")).AsString();
  }
}

void DefaultPermissions::Grant(const QString& person) {
  for (const QVariantList& permission : catalogue_) {
    code_emp_.Append(permission + QVariantList{person, 1});
  }
  for (const QVariant& attribute : attributes_) {
    for (const QVariant& staff_name : staff_names_) {
      code_data_.Append({person, attribute, 1, 1, staff_name});
    }
    code_sql_.Append({person, attribute, QStringLiteral("全部")});
  }
  code_emp_.Flush();
  code_data_.Flush();
  code_sql_.Flush();
}

}  // namespace seaimport
