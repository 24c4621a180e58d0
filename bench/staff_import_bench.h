#pragma once

#include <QString>

#include "db/connection.h"

namespace seaimport::bench {

// A legacy staff list and a target permission catalogue of a realistic size. Every staff member
// has status 0, so each one receives permissions + attributes × staff + attributes rows.
struct StaffScale {
  int staff = 200;
  int permissions = 300;
  int attributes = 20;
  int departments = 12;
};

struct StaffImportTiming {
  double seconds = 0;
  qint64 permission_rows = 0;  // rows in t_sys_code_emp, t_sys_code_data, t_sys_code_sql after
};

// Replaces the legacy departments and staff (through `legacy`) and the target's catalogue and
// attributes (through `target`) by rows of `scale`, then times ImportStaff in a workspace
// connected through `config_dir`, whose server.ini and aliases.ini name the same two databases.
StaffImportTiming TimeStaffImport(Connection& legacy, Connection& target, const QString& config_dir,
                                  const StaffScale& scale = {});

}  // namespace seaimport::bench
