#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "db/dataset.h"
#include "masterdata/row_appender.h"

namespace seaimport {

class Workspace;

// The default permissions of a staff member: every permission of the catalogue t_sys_code as
// operable, sight of and work on the data of every staff name for every data attribute, and the
// visibility range "全部" for every attribute. With N permissions, A attributes and D staff names
// that is N + A×D + A rows per staff member.
class DefaultPermissions {
 public:
  // Takes the catalogue from the open t_sys_code, the attributes from memtblDetail and the staff
  // names from qrytemp2 as they stand; t_sys_code_emp, t_sys_code_data and t_sys_code_sql must be
  // open.
  explicit DefaultPermissions(Workspace& ws);

  // Writes the rows of one staff member.
  void Grant(const QString& person);

 private:
  // The A × D rows of t_sys_code_data: the lists are bound once and crossed by the database,
  // which is what keeps a few hundred staff members at seconds rather than minutes.
  void GrantData(const QString& person);

  Dataset& code_data_;
  // "INSERT INTO t_sys_code_data (...) SELECT ?, a.v, 1, 1, n.v FROM ", completed per statement.
  QString code_data_sql_prefix_;
  std::vector<QVariantList> catalogue_;  // 权限代码, 一级模块, 二级模块, 权限名称
  QVariantList attributes_;
  QVariantList staff_names_;
  RowAppender code_emp_;
  RowAppender code_sql_;
};

}  // namespace seaimport
