/*
 * Checks on every engine that importing staff replaces departments and employees from the legacy
 * department and pur_op rows, adds the 未设置部门 department and grants default permissions to status-0
 * staff only. Permissions come from a catalogue and a set of attributes. A second run on the same
 * workspace takes both over from the first, while a fresh workspace looks for the attributes again
 * in t_sys_code_data. Each test loads legacy rows and fills the target before connecting, then
 * imports.
 */
#include "masterdata/staff_import.h"

#include "masterdata/masterdata_test.h"

namespace seaimport::testing {
namespace {

// Rows per staff member in each permission table, in order of name.
const char kRowsPerPerson[] = "select 人员, count(*) from %1 group by 人员 order by 人员";

class StaffImportTest : public MasterDataTest {
 protected:
  // Groups the table by 人员, giving one row of name and row count per person, ordered by name.
  std::vector<QStringList> RowsPerPerson(const char* table) {
    return Rows(QString::fromUtf8(kRowsPerPerson).arg(QLatin1String(table)));
  }
};

TEST_P(StaffImportTest, ReplacesDepartmentsAndStaff) {
  db_.LoadLegacy(QStringLiteral("masterdata_staff.sql"));
  FillTarget();
  Connect();

  ImportStaff(ws_);

  EXPECT_EQ(Rows(QStringLiteral("select 部门代码, 部门名称, 分部名称 from t_sys_department "
                                "order by 部门代码")),
            (std::vector<QStringList>{{"D1", "销售部", "总公司"},
                                      {"D2", "操作部", "总公司"},
                                      {"WSZBM", "未设置部门", "总公司"}}));
  // 王一's second row (D2, 009, status 1) decides nothing; "-1" is no department; D9 is unknown.
  EXPECT_EQ(Rows(QStringLiteral("select 代码, 姓名, 部门名称, 分部名称 from t_sys_employee "
                                "order by 代码")),
            (std::vector<QStringList>{{"001", "王一", "销售部", "总公司"},
                                      {"002", "赵二", "未设置部门", "总公司"},
                                      {"003", "钱三", "<null>", "总公司"},
                                      {"004", "孙四", "操作部", "总公司"}}));
  // The report employee table is emptied and not refilled.
  EXPECT_EQ(Count(QStringLiteral("t_sys_report_employee")), 0);
  // Progress ends at its maximum: five steps for this fixture, none for an empty legacy (see the
  // last test).
  EXPECT_EQ(progress_.maximum, 5);
  EXPECT_EQ(progress_.position, 5);
  // The staff dataset holds the new staff for the lookups that follow.
  EXPECT_EQ(ws_.t_sys_employee.RecordCount(), 4);
}

TEST_P(StaffImportTest, GrantsDefaultPermissionsToStatusZeroOnly) {
  db_.LoadLegacy(QStringLiteral("masterdata_staff.sql"));
  FillTarget();
  Connect();

  ImportStaff(ws_);

  // N = 2 permissions, A = 2 attributes (3006 excluded), D = 4 staff names; 钱三 (status 1) gets
  // nothing but is named as 职员 for each permitted staff member.
  const QString n = QStringLiteral("2"), a_times_d = QStringLiteral("8"), a = QStringLiteral("2");
  EXPECT_EQ(RowsPerPerson("t_sys_code_emp"),
            (std::vector<QStringList>{{"孙四", n}, {"王一", n}, {"赵二", n}}));
  EXPECT_EQ(
      RowsPerPerson("t_sys_code_data"),
      (std::vector<QStringList>{{"孙四", a_times_d}, {"王一", a_times_d}, {"赵二", a_times_d}}));
  EXPECT_EQ(RowsPerPerson("t_sys_code_sql"),
            (std::vector<QStringList>{{"孙四", a}, {"王一", a}, {"赵二", a}}));

  EXPECT_EQ(Rows(QStringLiteral("select 权限代码, 一级模块, 二级模块, 权限名称, 是否可操作 "
                                "from t_sys_code_emp where 人员='王一' order by 权限代码")),
            (std::vector<QStringList>{{"P1", "业务", "海运进口", "查看", "1"},
                                      {"P2", "业务", "海运进口", "修改", "1"}}));
  // SortedRows makes the order of the Chinese names independent of the server's collation.
  EXPECT_EQ(SortedRows(QStringLiteral("select 属性, 职员, 是否可视, 是否操作 from t_sys_code_data "
                                      "where 人员='赵二'")),
            (std::vector<QStringList>{{"3001", "孙四", "1", "1"},
                                      {"3001", "王一", "1", "1"},
                                      {"3001", "赵二", "1", "1"},
                                      {"3001", "钱三", "1", "1"},
                                      {"3002", "孙四", "1", "1"},
                                      {"3002", "王一", "1", "1"},
                                      {"3002", "赵二", "1", "1"},
                                      {"3002", "钱三", "1", "1"}}));
  EXPECT_EQ(Rows(QStringLiteral("select 属性, 可视范围 from t_sys_code_sql where 人员='孙四' "
                                "order by 属性")),
            (std::vector<QStringList>{{"3001", "全部"}, {"3002", "全部"}}));
}

// Many staff check that no name is lost or doubled: each permitted person gets all 450 names for
// each attribute, with the distinct count equal to the total.
TEST_P(StaffImportTest, AManyStaffLegacyGivesEveryPairOfAttributeAndName) {
  // 450 staff, of whom the first two have status 0.
  db_.LoadLegacy(QStringLiteral(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 450) "
      "INSERT INTO pur_op SELECT 'S' || (1000 + i), '-1', i, CASE WHEN i <= 2 THEN 0 ELSE 1 END "
      "FROM n;"));
  FillTarget();
  Connect();

  ImportStaff(ws_);

  EXPECT_EQ(Rows(QStringLiteral("select 人员, 属性, count(distinct 职员), count(*) "
                                "from t_sys_code_data group by 人员, 属性 order by 人员, 属性")),
            (std::vector<QStringList>{{"S1001", "3001", "450", "450"},
                                      {"S1001", "3002", "450", "450"},
                                      {"S1002", "3001", "450", "450"},
                                      {"S1002", "3002", "450", "450"}}));
}

TEST_P(StaffImportTest, ASecondRunKeepsTheCatalogueAndAttributesOfTheFirst) {
  db_.LoadLegacy(QStringLiteral("masterdata_staff.sql"));
  FillTarget();
  Connect();
  ImportStaff(ws_);
  // Adds a catalogue entry P3 and an attribute 3003 after the first run; the counts below show
  // that the second run uses neither.
  db_.ExecTarget(
      QStringLiteral("INSERT INTO t_sys_code VALUES ('P3', '业务', '海运出口', '查看');\n"
                     "INSERT INTO t_sys_code_data (人员, 属性) VALUES ('王一', '3003');"));

  ImportStaff(ws_);

  EXPECT_EQ(RowsPerPerson("t_sys_code_emp"),
            (std::vector<QStringList>{{"孙四", "2"}, {"王一", "2"}, {"赵二", "2"}}));
  // Only 3001 and 3002 remain, so the second run also rewrote t_sys_code_data and dropped 王一's
  // 3003 row.
  EXPECT_EQ(Rows(QStringLiteral("select distinct 属性 from t_sys_code_data order by 属性")),
            (std::vector<QStringList>{{"3001"}, {"3002"}}));
  EXPECT_EQ(Count(QStringLiteral("t_sys_department")), 3);
  EXPECT_EQ(Count(QStringLiteral("t_sys_employee")), 4);
}

// The attributes come from t_sys_code_data itself: after a run that granted nobody anything, the
// next program run finds none.
TEST_P(StaffImportTest, AfterARunWithoutPermissionsTheNextProgramRunFindsNoAttributes) {
  db_.LoadLegacy(QStringLiteral("masterdata_staff.sql"));
  // Status 7 is not 0, so the first run grants nothing and leaves t_sys_code_data empty.
  db_.LoadLegacy(QStringLiteral("UPDATE pur_op SET STATUS=7;"));
  FillTarget();
  Connect();
  ImportStaff(ws_);
  EXPECT_EQ(Count(QStringLiteral("t_sys_code_data")), 0);
  db_.LoadLegacy(QStringLiteral("UPDATE pur_op SET STATUS=0;"));

  // A new workspace stands for a new program run and must look for its attributes again in the
  // table that is now empty.
  RecordingLog log;
  RecordingProgress progress;
  Workspace restarted(log, progress);
  restarted.Connect(db_.config_dir());
  ImportStaff(restarted);

  // 2 permissions for each of the 4 staff, all now status 0, still come from the catalogue, but
  // with no attributes found, t_sys_code_data and t_sys_code_sql stay empty.
  EXPECT_EQ(Count(QStringLiteral("t_sys_code_emp")), 2 * 4);
  EXPECT_EQ(Count(QStringLiteral("t_sys_code_data")), 0);
  EXPECT_EQ(Count(QStringLiteral("t_sys_code_sql")), 0);
}

TEST_P(StaffImportTest, EmptyLegacyTablesLeaveOnlyTheDepartmentForStaffWithoutOne) {
  FillTarget();
  Connect();

  ImportStaff(ws_);

  // WSZBM is written even when no legacy departments exist.
  EXPECT_EQ(Rows(QStringLiteral("select 部门代码, 部门名称, 分部名称 from t_sys_department")),
            (std::vector<QStringList>{{"WSZBM", "未设置部门", "总公司"}}));
  for (const char* table : {"t_sys_employee", "t_sys_code_emp", "t_sys_code_data", "t_sys_code_sql",
                            "t_sys_report_employee"}) {
    EXPECT_EQ(Count(QLatin1String(table)), 0) << table;
  }
  // With no pur_op rows, the progress maximum and position both stay at 0.
  EXPECT_EQ(progress_.maximum, 0);
  EXPECT_EQ(progress_.position, 0);
}

SEAIMPORT_ON_EVERY_ENGINE(StaffImportTest);

}  // namespace
}  // namespace seaimport::testing
