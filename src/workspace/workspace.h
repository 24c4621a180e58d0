#pragma once

#include <QString>

#include "db/connection.h"
#include "db/dataset.h"
#include "db/memory_table.h"
#include "db/stored_proc.h"
#include "workspace/operator_log.h"
#include "workspace/run_record.h"

namespace seaimport {

// What the shipment conversion does with a queried legacy shipment that the target already holds
// (its BSNO is a 委托编号 of t_op_seai), as after a run that was stopped and is now run again.
enum class ExistingShipments {
  kImportAgain,  // insert it once more under a new key, as every run does by default
  kSkip,         // leave it out
};

// What the main window owns besides its widgets: the two connections and every named dataset the
// conversions share, for the life of the program. Nothing is created per conversion: a conversion
// closes a dataset, replaces its statement and opens it again.
// Members keep the component names the operators and the conversions know them by.
class Workspace {
 public:
  // The start text of the query box.
  static const QString kDefaultShipmentQuery;
  static const QString kSourceAlias;

  Workspace(OperatorLog& log, Progress& progress);
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  // Connects the source (alias "qarn85" in aliases.ini), then the target (server.ini, read afresh
  // at every connect), then opens t_sys_employee; a failed step stops the later ones.
  void Connect(const QString& config_dir);

  // Runs the operator's query into busicard and logs its row count. The query is outside input on a
  // database that must not change: it must be one statement that returns rows, and it runs in a
  // read-only transaction that is rolled back whatever it did.
  void QueryShipments(const QString& sql);

  // Closes every target dataset, since the rows they hold may be gone (after a transaction around
  // several conversions is rolled back), and reads t_sys_employee again, which the lookups expect
  // open.
  void ForgetTargetRows();

  // The operator's choice for the next shipment conversion.
  ExistingShipments existing_shipments = ExistingShipments::kImportAgain;
  // Whether the shipment conversion reads each looked-up name once per run (a snapshot that
  // assumes nobody changes customers, staff or fee names meanwhile) instead of once per shipment.
  bool cache_lookups = false;

  OperatorLog& log() { return log_; }
  Progress& progress() { return progress_; }
  // The facts of the conversion that runs, for its summary.
  RunRecord& record() { return record_; }

  Connection source{QStringLiteral("source")};
  Connection target{QStringLiteral("target")};

  // Source.
  Dataset busicard{source, QStringLiteral("busicard")};
  Dataset bscntrqty{source, QStringLiteral("bscntrqty"),
                    QStringLiteral("select * from bscntrqty where bsno=:bsno")};
  Dataset carriage{source, QStringLiteral("carriage"),
                   QStringLiteral("select * from carriage where bsno=:bsno")};
  Dataset stlitems{source, QStringLiteral("stlitems"),
                   QStringLiteral("select * from stlitems where ordno=:ordno")};
  // Who settled each settlement line of the shipment, asked for with its other names, since a new
  // balance names its settler.
  Dataset settlers{source, QStringLiteral("stlitems"),
                   QStringLiteral("select stlitems.OPNAME from stlitems join carriage on "
                                  "carriage.ORDNO = stlitems.ORDNO where carriage.BSNO=:bsno")};
  Dataset qrytemp{source, QStringLiteral("qrytemp")};
  Dataset qrytemp2{source, QStringLiteral("qrytemp2")};

  // Target.
  Dataset t_op_seae{target, QStringLiteral("t_op_seae"),
                    QStringLiteral("select * from t_op_seai ")};
  Dataset t_op_ctn{target, QStringLiteral("t_op_ctn")};
  Dataset t_ch_fee{target, QStringLiteral("t_ch_fee")};
  Dataset t_ch_fee_do{target, QStringLiteral("t_ch_fee_do")};
  Dataset t_ch_balance{target, QStringLiteral("t_ch_balance"),
                       QStringLiteral("select *  from t_ch_balance")};
  Dataset temp{target, QStringLiteral("temp")};
  Dataset t_code_ctn{target, QStringLiteral("t_code_ctn"),
                     QStringLiteral("select * from t_code_ctn\norder by 代码")};
  Dataset t_code_ctn_de{target, QStringLiteral("t_code_ctn_de"),
                        QStringLiteral("select * from t_code_ctn_de\norder by id")};
  Dataset t_crm_client{target, QStringLiteral("t_crm_client"),
                       QStringLiteral("select * from t_crm_client")};
  Dataset t_sys_employee{target, QStringLiteral("t_sys_employee"),
                         QStringLiteral("select * from t_sys_employee")};
  Dataset t_sys_department{target, QStringLiteral("t_sys_department"),
                           QStringLiteral("select * from t_sys_department")};
  Dataset t_sys_code{target, QStringLiteral("t_sys_code"),
                     QStringLiteral("select * from t_sys_code")};
  Dataset t_sys_code_data_all{
      target, QStringLiteral("t_sys_code_data_all"),
      QStringLiteral("select distinct 属性 from t_sys_code_data \nwhere 属性<>'3006'")};
  Dataset t_sys_code_data{target, QStringLiteral("t_sys_code_data")};
  Dataset t_sys_code_emp{target, QStringLiteral("t_sys_code_emp")};
  Dataset t_sys_code_sql{target, QStringLiteral("t_sys_code_sql")};
  Dataset t_code_fee{target, QStringLiteral("t_code_fee"),
                     QStringLiteral("select * from t_code_fee")};
  Dataset t_code_trade{target, QStringLiteral("t_code_trade"),
                       QStringLiteral("select * from t_code_trade")};
  Dataset t_code_source{target, QStringLiteral("t_code_source"),
                        QStringLiteral("select * from t_code_source")};
  Dataset t_code_source_dl{target, QStringLiteral("t_code_source_dl"),
                           QStringLiteral("select * from t_code_source_dl")};

  StoredProc p_id{
      target,
      QStringLiteral("p_id"),
      {{QStringLiteral("str"), StoredProc::Direction::kInputOutput, QMetaType::QString, 12, {}}}};
  StoredProc p_no_get{
      target,
      QStringLiteral("p_no_get"),
      {{QStringLiteral("Code"), StoredProc::Direction::kInput, QMetaType::QString, 8, {}},
       {QStringLiteral("Num"), StoredProc::Direction::kInputOutput, QMetaType::QString, 12, {}}}};
  StoredProc p_op_gain{
      target,
      QStringLiteral("p_op_gain"),
      {{QStringLiteral("@con_no"), StoredProc::Direction::kInput, QMetaType::QString, 12, {}}}};

  // The container summary counts per type code. The code keeps its whole length: a code cut to a
  // fixed width would no longer be found by its full value and would be listed once per row.
  MemoryTable t_sum_ctn{QStringLiteral("t_sum_ctn"),
                        {{QStringLiteral("代码"), QMetaType::QString, 0},
                         {QStringLiteral("表现形式"), QMetaType::QString, 20},
                         {QStringLiteral("数量"), QMetaType::Int, 0}}};
  MemoryTable memtblDetail{QStringLiteral("memtblDetail"),
                           {{QStringLiteral("属性"), QMetaType::QString, 10}}};

 private:
  OperatorLog& log_;
  Progress& progress_;
  RunRecord record_;
};

}  // namespace seaimport
