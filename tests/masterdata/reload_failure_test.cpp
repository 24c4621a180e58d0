// A reload that fails half-way leaves the target and the workspace as they were before it.

#include <functional>

#include "db/database_error.h"
#include "masterdata/business_source_import.h"
#include "masterdata/customer_import.h"
#include "masterdata/fee_name_import.h"
#include "masterdata/masterdata_test.h"
#include "masterdata/route_import.h"
#include "masterdata/staff_import.h"

namespace seaimport::testing {
namespace {

// Every table a master-data reload writes, in a fixed order.
const char* const kSnapshotQueries[] = {
    "select * from t_crm_client order by id",
    "select * from t_crm_client_link order by id",
    "select * from t_crm_client_linkman order by id",
    "select * from t_crm_client_contract order by id",
    "select * from t_crm_client_limited order by id",
    "select * from t_crm_client_trade order by id",
    "select * from t_sys_department order by 部门代码",
    "select * from t_sys_employee order by id",
    "select * from t_sys_code_emp order by id",
    "select * from t_sys_code_data order by id",
    "select * from t_sys_code_sql order by id",
    "select * from t_sys_report_employee order by id",
    "select * from t_code_trade order by 航线代码",
    "select * from t_code_trade_map order by id",
    "select * from t_code_fee order by id",
    "select * from t_code_source order by 代码",
    "select * from t_code_source_dl order by id",
};

// One failing reload: the legacy rows to load, where the target refuses them, what the raised
// error must name, and how a run after the repair is checked.
struct ReloadFault {
  const char* name;
  // The import under test, run on the fixture's workspace twice: once to fail and once after the
  // repair.
  std::function<void(Workspace&)> reload;
  const char* legacy;  // legacy rows; the value BAD stands in the middle of them
  // The target refuses a row whose `column` holds BAD (none: the legacy data fails to read).
  const char* table;
  const char* column;
  const char* record_key;                    // what the error names
  const char* repair;                        // legacy statement that takes BAD away
  const char* repaired;                      // target query counting what the repaired run wrote
  std::vector<Dataset Workspace::*> closed;  // datasets that must not keep rows of the failed run
};

// Each entry puts BAD among good rows, so the failing run has other rows of its own for the
// rollback to undo; an entry's index is the test's second parameter.
const ReloadFault kFaults[] = {
    {"Customers",
     ImportCustomers,
     "INSERT INTO customer (CUSTID, SNAME) VALUES ('C1', 'A');\n"
     "INSERT INTO customer (CUSTID, SNAME) VALUES ('BAD', 'B');\n"
     "INSERT INTO customer (CUSTID, SNAME) VALUES ('C3', 'C');",
     "t_crm_client",
     "代码",
     "customer CUSTID=BAD",
     "UPDATE customer SET CUSTID='GOOD' WHERE CUSTID='BAD';",
     "select count(*) from t_crm_client where 代码 in ('C1', 'GOOD', 'C3')",
     {&Workspace::t_crm_client}},
    {"Staff",
     ImportStaff,
     "INSERT INTO department VALUES ('D1', '销售部');\n"
     "INSERT INTO pur_op VALUES ('王一', 'D1', '001', 0);\n"
     "INSERT INTO pur_op VALUES ('BAD', 'D1', '002', 0);\n"
     "INSERT INTO pur_op VALUES ('赵二', 'D1', '003', 0);",
     "t_sys_code_data",
     "人员",
     "pur_op OPNAME=BAD",
     "UPDATE pur_op SET OPNAME='GOOD' WHERE OPNAME='BAD';",
     "select count(*) from t_sys_code_data where 人员='GOOD'",
     {&Workspace::t_sys_department, &Workspace::t_sys_code_emp, &Workspace::t_sys_code_data,
      &Workspace::t_sys_code_sql}},
    {"StaffStatusNotANumber",
     ImportStaff,
     "INSERT INTO pur_op VALUES ('王一', '-1', '001', 0);\n"
     "INSERT INTO pur_op VALUES ('赵二', '-1', '002', 'BAD');\n"
     "INSERT INTO pur_op VALUES ('钱三', '-1', '003', 0);",
     nullptr,
     nullptr,
     "pur_op OPNAME=赵二",
     "UPDATE pur_op SET STATUS=0 WHERE STATUS='BAD';",
     "select count(*) from t_sys_code_sql where 人员='赵二'",
     {&Workspace::t_sys_department, &Workspace::t_sys_code_emp, &Workspace::t_sys_code_data,
      &Workspace::t_sys_code_sql}},
    {"Routes",
     ImportRoutes,
     "INSERT INTO LANE VALUES ('日本线');\nINSERT INTO LANE VALUES ('BAD');\n"
     "INSERT INTO LANE VALUES ('东南亚');",
     "t_code_trade",
     "航线",
     "LANE CNAME=BAD",
     "UPDATE LANE SET CNAME='GOOD' WHERE CNAME='BAD';",
     "select count(*) from t_code_trade where 航线代码='2' and 航线='GOOD'",
     {&Workspace::t_code_trade}},
    {"FeeNames",
     ImportFeeNames,
     "INSERT INTO accounts VALUES ('OF', '海运费', 'Ocean Freight', 'USD');\n"
     "INSERT INTO accounts VALUES ('X', 'BAD', 'Bad', 'RMB');\n"
     "INSERT INTO accounts VALUES ('DOC', '文件费', 'Documentation', 'RMB');",
     "t_code_fee",
     "中文名",
     "accounts AccID=X",
     "UPDATE accounts SET CNAME='GOOD' WHERE CNAME='BAD';",
     "select count(*) from t_code_fee where 中文名 in ('海运费', 'GOOD', '文件费')",
     {&Workspace::t_code_fee}},
    // The sources are posted when a detail fails.
    {"BusinessSources",
     ImportBusinessSources,
     "INSERT INTO MARKET VALUES ('代理');\nINSERT INTO MARKET VALUES ('直客');\n"
     "INSERT INTO MARKETDETAIL VALUES ('代理', '日本代理');\n"
     "INSERT INTO MARKETDETAIL VALUES ('代理', 'BAD');",
     "t_code_source_dl",
     "来源明细",
     "MARKETDETAIL MARKET=代理 MARKETNAME=BAD",
     "UPDATE MARKETDETAIL SET MARKETNAME='GOOD' WHERE MARKETNAME='BAD';",
     "select count(*) from t_code_source_dl where 来源明细='GOOD'",
     {&Workspace::t_code_source, &Workspace::t_code_source_dl}},
};

class ReloadFailureTest : public ::testing::WithParamInterface<std::tuple<Engine, int>>,
                          public MasterDataFixture {
 protected:
  // The first parameter picks the engine the fixture's databases are built on.
  ReloadFailureTest() : MasterDataFixture(std::get<0>(GetParam())) {}

  // The second parameter indexes kFaults; Cases yields every index for every engine.
  const ReloadFault& fault() const { return kFaults[std::get<1>(GetParam())]; }

  // The target refuses to store a row whose `column` holds BAD. SQL Server by a constraint: it
  // refuses an OUTPUT clause without INTO on a table with a trigger.
  void RejectBad(const QString& table, const QString& column) {
    if (std::get<0>(GetParam()) == Engine::kSqlServer) {
      db_.ExecTarget(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT reject_bad CHECK (%2 <> 'BAD')")
                         .arg(table, column));
    } else if (std::get<0>(GetParam()) == Engine::kSqlite) {
      db_.ExecTarget(QStringLiteral("CREATE TRIGGER reject_bad BEFORE INSERT ON %1 "
                                    "WHEN NEW.%2 = 'BAD' BEGIN SELECT RAISE(ABORT, 'BAD'); END;")
                         .arg(table, column));
    } else {
      // Any other engine gets plpgsql: the trigger function must exist before the trigger that
      // calls it, so both are sent in one call in that order.
      db_.ExecTarget(
          QStringLiteral("CREATE FUNCTION reject_bad() RETURNS trigger LANGUAGE plpgsql AS $$ "
                         "BEGIN IF NEW.%2 = 'BAD' THEN RAISE EXCEPTION 'BAD'; END IF; "
                         "RETURN NEW; END $$;\n"
                         "CREATE TRIGGER reject_bad BEFORE INSERT ON %1 FOR EACH ROW "
                         "EXECUTE FUNCTION reject_bad();")
              .arg(table, column));
    }
  }

  // Each query has a fixed order, so two snapshots compare equal only when no row of any listed
  // table was added, removed or changed.
  std::vector<std::vector<QStringList>> Snapshot() {
    std::vector<std::vector<QStringList>> tables;
    for (const char* query : kSnapshotQueries) tables.push_back(Rows(QString::fromUtf8(query)));
    return tables;
  }
};

TEST_P(ReloadFailureTest, LeavesTheTargetAsBeforeAndReportsTheRecord) {
  db_.LoadLegacy(QString::fromUtf8(fault().legacy));
  FillTarget();
  // Faults without a table fail while the legacy data is read, so the target gets no rejecting
  // rule.
  if (fault().table != nullptr) {
    RejectBad(QString::fromUtf8(fault().table), QString::fromUtf8(fault().column));
  }
  Connect();
  const auto before = Snapshot();

  // A reload that returns normally fails the test; an exception other than DatabaseError escapes
  // and fails it as well.
  try {
    fault().reload(ws_);
    ADD_FAILURE() << "the reload did not fail";
  } catch (const DatabaseError& error) {
    EXPECT_EQ(error.record_key(), QString::fromUtf8(fault().record_key)) << error.what();
  }

  // Equal snapshots of all seventeen tables show the rollback undid every row the failed run
  // wrote, in the table that refused a row and in every other.
  EXPECT_EQ(Snapshot(), before);
  ASSERT_FALSE(log_.lines.isEmpty());
  // The last log line reports the rollback and names the failing record, for example 'accounts
  // AccID=X' for FeeNames.
  EXPECT_TRUE(log_.lines.last().startsWith(QStringLiteral("Rolled back 导入")) &&
              log_.lines.last().contains(QStringLiteral("nothing of it was written")) &&
              log_.lines.last().contains(QString::fromUtf8(fault().record_key)))
      << log_.lines.last().toStdString();
  // Each listed dataset must be closed, so the workspace shows no rows that the rollback removed
  // from the target.
  for (Dataset Workspace::*dataset : fault().closed) {
    EXPECT_FALSE((ws_.*dataset).Active()) << (ws_.*dataset).name().toStdString();
  }
  // The staff that the shipment lookups and the customer import read are the target's again.
  ASSERT_TRUE(ws_.t_sys_employee.Active());
  // Two employees including 张三 are the target's rows from before the reload, not the legacy staff
  // that a Staff fault had begun writing.
  EXPECT_EQ(ws_.t_sys_employee.RecordCount(), 2);
  EXPECT_TRUE(ws_.t_sys_employee.Locate(QStringLiteral("姓名"), QStringLiteral("张三")));

  // The same workspace runs the reload again once the bad value is gone.
  db_.LoadLegacy(QString::fromUtf8(fault().repair));
  // Reusing the same workspace after the repair shows that the failed run left it usable; a
  // nonzero count means the repaired row was written.
  fault().reload(ws_);
  EXPECT_NE(db_.TargetValue(QString::fromUtf8(fault().repaired)), QStringLiteral("0"));
}

// Pairs each test engine with each of the six fault indexes, so n engines give 6n cases.
std::vector<std::tuple<Engine, int>> Cases() {
  std::vector<std::tuple<Engine, int>> cases;
  for (Engine engine : TestEngines()) {
    for (int i = 0; i < int(std::size(kFaults)); ++i) cases.emplace_back(engine, i);
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Reloads, ReloadFailureTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) {
                           // The case name joins the engine's name and the fault's name, so a
                           // failure names both.
                           return TestName(std::get<0>(info.param)) +
                                  kFaults[std::get<1>(info.param)].name;
                         });

}  // namespace
}  // namespace seaimport::testing
