#include "workspace/workspace.h"

#include "db/alias_file.h"
#include "db/connection_string.h"
#include "db/database_error.h"
#include "db/statement.h"

namespace seaimport {
namespace {

// The error that stopped the query is the one to report, not a failed rollback after it.
void RollBackQuietly(Connection& connection) {
  try {
    connection.RollbackTrans();
  } catch (const DatabaseError&) {
  }
}

}  // namespace

const QString Workspace::kDefaultShipmentQuery =
    QStringLiteral("select * from busicard where tradetype='IMP' AND PERIOD='200801'");
const QString Workspace::kSourceAlias = QStringLiteral("qarn85");

Workspace::Workspace(OperatorLog& log, Progress& progress) : log_(log), progress_(progress) {
  bscntrqty.SetMaster(&busicard);
  carriage.SetMaster(&busicard);
  stlitems.SetMaster(&carriage);
  settlers.SetMaster(&busicard);
  target.SetWriteObserver(&record_);
  // The shipment conversion reads nothing back that the target fills into these rows but their
  // keys, so their writes wait on the connection and go together, in as few statements as the
  // rows allow.
  for (Dataset* dataset : {&t_op_seae, &t_op_ctn, &t_ch_fee, &t_ch_fee_do, &t_ch_balance}) {
    dataset->SetHoldsWrites(true);
  }
  // Keys and document numbers come from the target's counters, shared with its own users, not
  // from the rows written. p_op_gain reads the shipment's charges and returns nothing the
  // conversion reads, so it goes with them, and with the commit where the engine allows.
  p_id.SetReadsWrittenRows(false);
  p_no_get.SetReadsWrittenRows(false);
  p_op_gain.SetHoldsCalls(true);
}

void Workspace::Connect(const QString& config_dir) {
  source.Open(SourceSettingsFromAlias(config_dir, kSourceAlias));
  target.Open(TargetSettingsFromConfig(config_dir));
  if (const QString warning = ServerIniWarning(config_dir); !warning.isEmpty()) log_.Warn(warning);
  // Empty results opened only to append rows; SQL Server spells them "top 0".
  const Dialect& dialect = target.dialect();
  t_ch_fee_do.SetSql(dialect.SelectNone(QStringLiteral("t_ch_fee_do")));
  t_sys_code_emp.SetSql(dialect.SelectNone(QStringLiteral("t_sys_code_emp")));
  t_sys_code_data.SetSql(dialect.SelectNone(QStringLiteral("t_sys_code_data")));
  t_sys_code_sql.SetSql(dialect.SelectNone(QStringLiteral("t_sys_code_sql")));
  t_sys_employee.Close();
  t_sys_employee.Open();
}

void Workspace::ForgetTargetRows() {
  for (Dataset* dataset : {&t_op_seae,           &t_op_ctn,         &t_ch_fee,
                           &t_ch_fee_do,         &t_ch_balance,     &temp,
                           &t_code_ctn,          &t_code_ctn_de,    &t_crm_client,
                           &t_sys_employee,      &t_sys_department, &t_sys_code,
                           &t_sys_code_data_all, &t_sys_code_data,  &t_sys_code_emp,
                           &t_sys_code_sql,      &t_code_fee,       &t_code_trade,
                           &t_code_source,       &t_code_source_dl}) {
    dataset->Close();
  }
  t_sys_employee.Open();
}

void Workspace::QueryShipments(const QString& sql) {
  busicard.Close();
  if (!IsSingleStatement(sql)) {
    throw DatabaseError(
        QStringLiteral("The query holds more than one statement; give one query that selects the "
                       "shipments"),
        busicard.name());
  }
  busicard.SetSql(sql);
  source.BeginReadOnlyTrans();
  try {
    busicard.Open();
  } catch (...) {
    RollBackQuietly(source);
    throw;
  }
  source.RollbackTrans();
  log_.Add(QStringLiteral("共计%1条数据").arg(busicard.RecordCount()));
}

}  // namespace seaimport
