/*
 * Seeds a legacy staff list and a target permission catalogue of a chosen size through two
 * connections, then times ImportStaff alone in a fresh silent workspace. Each table is emptied
 * before it is seeded, so repeated runs start from the same rows. The permission rows the import
 * left are counted through the target connection after the timer stops.
 */
#include "staff_import_bench.h"

#include <QElapsedTimer>
#include <QSqlQuery>

#include "masterdata/staff_import.h"
#include "workspace/workspace.h"

namespace seaimport::bench {
namespace {

// One object serves as both log and progress and discards everything, so no output work enters the
// timing.
class Quiet : public OperatorLog, public Progress {
 public:
  void Add(const QString&) override {}
  void SetMaximum(int) override {}
  void SetPosition(int) override {}
  void Step() override {}
};

// Runs `sql` once per row of `rows` values, in one transaction.
void InsertRows(Connection& connection, const QString& sql, const std::vector<QVariantList>& rows) {
  // The statement is prepared once and run per row inside one transaction, so a large scale costs
  // one commit rather than one per row.
  connection.BeginTrans();
  QSqlQuery& query = connection.Prepared(sql, QStringLiteral("bench"));
  for (const QVariantList& row : rows) connection.Run(query, row, QStringLiteral("bench"));
  // Tells the driver no more results will be read from the statement before the commit.
  query.finish();
  connection.CommitTrans();
}

void WriteLegacyStaff(Connection& legacy, const StaffScale& scale) {
  legacy.Exec(QStringLiteral("delete from department"));
  legacy.Exec(QStringLiteral("delete from pur_op"));
  std::vector<QVariantList> departments;
  for (int i = 0; i < scale.departments; ++i) {
    departments.push_back({QStringLiteral("D%1").arg(i), QStringLiteral("部门%1").arg(i)});
  }
  InsertRows(legacy, QStringLiteral("insert into department (DEPTID, SNAME) values (?, ?)"),
             departments);
  std::vector<QVariantList> staff;
  for (int i = 0; i < scale.staff; ++i) {
    // Names and numbers are padded to four digits: i = 7 gives 职员0007 and 0007. The modulo spreads
    // staff round-robin, so with 12 departments staff 13 lands in D1.
    staff.push_back({QStringLiteral("职员%1").arg(i, 4, 10, QLatin1Char('0')),
                     QStringLiteral("D%1").arg(i % scale.departments),
                     QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), 0});
  }
  InsertRows(
      legacy,
      QStringLiteral("insert into pur_op (OPNAME, DEPTID, OPNO, STATUS) values (?, ?, ?, ?)"),
      staff);
}

void WriteTargetCatalogue(Connection& target, const StaffScale& scale) {
  for (const char* table : {"t_sys_code", "t_sys_code_data", "t_sys_code_emp", "t_sys_code_sql",
                            "t_sys_report_employee", "t_sys_department", "t_sys_employee"}) {
    target.Exec(QStringLiteral("delete from ") + QLatin1String(table));
  }
  std::vector<QVariantList> permissions;
  for (int i = 0; i < scale.permissions; ++i) {
    // Integer division groups permissions into modules: i = 47 falls in 模块1 (47/30) and 子模块9
    // (47/5).
    permissions.push_back({QStringLiteral("P%1").arg(i), QStringLiteral("模块%1").arg(i / 30),
                           QStringLiteral("子模块%1").arg(i / 5), QStringLiteral("权限%1").arg(i)});
  }
  InsertRows(target,
             QStringLiteral("insert into t_sys_code (权限代码, 一级模块, 二级模块, 权限名称) "
                            "values (?, ?, ?, ?)"),
             permissions);
  // One data row per attribute, and one of the attribute the import leaves out.
  std::vector<QVariantList> attributes{{QStringLiteral("3006")}};
  // Attribute codes run upward from 3100, so 20 attributes give 3100 to 3119, after the 3006 row.
  for (int i = 0; i < scale.attributes; ++i) attributes.push_back({QString::number(3100 + i)});
  InsertRows(target,
             QStringLiteral("insert into t_sys_code_data (人员, 属性, 是否可视, 是否操作, 职员) "
                            "values ('seed', ?, 1, 1, 'seed')"),
             attributes);
}

}  // namespace

StaffImportTiming TimeStaffImport(Connection& legacy, Connection& target, const QString& config_dir,
                                  const StaffScale& scale) {
  WriteLegacyStaff(legacy, scale);
  WriteTargetCatalogue(target, scale);
  Quiet quiet;
  Workspace ws(quiet, quiet);
  ws.Connect(config_dir);
  QElapsedTimer timer;
  timer.start();
  ImportStaff(ws);
  StaffImportTiming timing;
  timing.seconds = timer.nsecsElapsed() / 1e9;
  for (const char* table : {"t_sys_code_emp", "t_sys_code_data", "t_sys_code_sql"}) {
    QSqlQuery count = target.NewQuery();
    // A table whose count query fails or returns no row adds nothing, rather than ending the
    // measurement.
    if (count.exec(QStringLiteral("select count(*) from ") + QLatin1String(table)) &&
        count.next()) {
      timing.permission_rows += count.value(0).toLongLong();
    }
  }
  return timing;
}

}  // namespace seaimport::bench
