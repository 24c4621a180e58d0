#pragma once

namespace seaimport {

class Workspace;

// "导入部门人员": replaces the target's departments, staff and permissions with the legacy
// departments and staff (one staff member per distinct OPNAME, its first pur_op row deciding), and
// gives every staff member of status 0 the default permissions. One transaction: on an error the
// six tables are as before, t_sys_employee is read again, and the error propagates.
void ImportStaff(Workspace& ws);

}  // namespace seaimport
