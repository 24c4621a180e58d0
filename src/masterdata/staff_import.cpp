#include "masterdata/staff_import.h"

#include "masterdata/default_permissions.h"
#include "masterdata/target_reload.h"
#include "workspace/target_transaction.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

const char16_t kNoDepartment[] = u"未设置部门";
const char16_t kHeadOffice[] = u"总公司";

void AddDepartment(Dataset& department, const QString& code, const QString& name) {
  department.Insert();
  department.FieldByName(QStringLiteral("部门代码")).SetAsString(code);
  department.FieldByName(QStringLiteral("部门名称")).SetAsString(name);
  department.FieldByName(QStringLiteral("分部名称")).SetAsString(QString::fromUtf16(kHeadOffice));
  department.Post();
}

// The legacy departments, then the one for staff without a department.
void ImportDepartments(Workspace& ws) {
  Dataset& legacy = ws.qrytemp;
  legacy.SetSql(QStringLiteral("select * from department"));
  legacy.Open();
  ws.record().RecordsRead(legacy.RecordCount());
  for (legacy.First(); !legacy.Eof(); legacy.Next()) {
    const QString code = legacy.FieldByName(QStringLiteral("DEPTID")).AsString();
    ForRecord(QStringLiteral("department DEPTID=%1").arg(code), [&] {
      AddDepartment(ws.t_sys_department, code,
                    legacy.FieldByName(QStringLiteral("SNAME")).AsString());
    });
  }
  AddDepartment(ws.t_sys_department, QStringLiteral("WSZBM"), QString::fromUtf16(kNoDepartment));
}

// The current pur_op row, unless a staff member of its name exists already: only the first row of
// a name decides department, code and status.
void ImportStaffMember(Workspace& ws, DefaultPermissions& permissions) {
  Dataset& pur_op = ws.qrytemp;
  Dataset& employee = ws.t_sys_employee;
  const QString name = pur_op.FieldByName(QStringLiteral("OPNAME")).AsString();
  if (employee.Locate(QStringLiteral("姓名"), name)) return;
  employee.Insert();
  const QString department_code = pur_op.FieldByName(QStringLiteral("DEPTID")).AsString();
  if (department_code == QStringLiteral("-1")) {
    employee.FieldByName(QStringLiteral("部门名称")).SetAsString(QString::fromUtf16(kNoDepartment));
  } else if (ws.t_sys_department.Locate(QStringLiteral("部门代码"), department_code)) {
    employee.FieldByName(QStringLiteral("部门名称"))
        .SetValue(ws.t_sys_department.FieldValues(QStringLiteral("部门名称")));
  }
  employee.FieldByName(QStringLiteral("代码"))
      .SetAsString(pur_op.FieldByName(QStringLiteral("OPNO")).AsString());
  employee.FieldByName(QStringLiteral("姓名")).SetAsString(name);
  employee.FieldByName(QStringLiteral("分部名称")).SetAsString(QString::fromUtf16(kHeadOffice));
  employee.Post();
  if (pur_op.FieldByName(QStringLiteral("STATUS")).AsInteger() != 0) return;
  permissions.Grant(name);
}

}  // namespace

void ImportStaff(Workspace& ws) {
  // The catalogue and the attribute list are read once per program run. The attributes come from
  // t_sys_code_data itself, so they are taken before it is emptied.
  ws.t_sys_code.Open();
  ws.t_sys_code_data_all.Open();
  ws.memtblDetail.CopyFrom(ws.t_sys_code_data_all);

  // On a rollback t_sys_employee, open since the connect, is read again: the shipment lookups and
  // the customer import read the staff from it.
  RunInTargetTransaction(ws, QStringLiteral("导入部门人员"), [&] {
    DeleteThroughTemp(ws, {QStringLiteral("delete from t_sys_code_data"),
                           QStringLiteral("delete from t_sys_code_emp"),
                           QStringLiteral("delete from t_sys_code_sql"),
                           QStringLiteral("delete from t_sys_report_employee"),
                           QStringLiteral("delete from t_sys_department"),
                           QStringLiteral("delete from t_sys_employee")});
    for (Dataset* dataset :
         {&ws.t_sys_department, &ws.t_sys_code_emp, &ws.t_sys_code_data, &ws.t_sys_code_sql}) {
      ReadAfresh(*dataset);
    }
    ImportDepartments(ws);
    ws.t_sys_employee.Requery();

    ws.qrytemp2.SetSql(QStringLiteral("select DISTINCT OPNAME from pur_op"));
    ws.qrytemp2.Open();
    Dataset& pur_op = ws.qrytemp;
    pur_op.SetSql(QStringLiteral("select * from PUR_OP"));
    pur_op.Open();
    ws.record().RecordsRead(pur_op.RecordCount());
    ws.progress().SetMaximum(pur_op.RecordCount());
    ws.progress().SetPosition(0);
    DefaultPermissions permissions(ws);
    for (pur_op.First(); !pur_op.Eof(); pur_op.Next()) {
      ForRecord(QStringLiteral("pur_op OPNAME=%1")
                    .arg(pur_op.FieldByName(QStringLiteral("OPNAME")).AsString()),
                [&] { ImportStaffMember(ws, permissions); });
      ws.progress().Step();
    }
  });
}

}  // namespace seaimport
