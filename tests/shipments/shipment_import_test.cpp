/*
 * Tests ImportShipments end to end on every engine. SetUp loads the legacy fixture and the
 * target's master data, then connects a Workspace. Run queries legacy busicard rows and imports
 * them. Target and Value read results back as strings so gtest can print them. The tests check
 * header fields, resolved names, container lines, charges, settlement balances, document counters,
 * the log and progress. They also cover reruns, skipping existing shipments, rollback after legacy
 * or target errors, and the number of requests per shipment.
 */
#include "shipments/shipment_import.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/database_error.h"
#include "db/request_observer.h"
#include "shipments/shipments_in_target.h"
#include "support/test_databases.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {
using Rows = std::vector<std::vector<std::string>>;

// Ordered by BSNO, so S001 to S004 take record keys 1 to 4 in that order.
const QString kImportQuery =
    QStringLiteral("select * from busicard where TRADETYPE='IMP' order by BSNO");
// Fixed beginnings of the run's first and last log lines; their remainder holds times.
const std::string kStartLine = "开始导入数据,共计";
const std::string kEndLine = "全部业务数据导入完成,";

// Each test converts the legacy fixture into a target holding the master data and container
// types, on every engine the tests run on.
class ShipmentImportTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    db_ = std::make_unique<testing::TestDatabases>(GetParam());
    db_->LoadLegacy(QStringLiteral("shipments.sql"));
    db_->ExecTarget(QStringLiteral("shipments_target.sql"));
    ws_ = std::make_unique<Workspace>(log_, progress_);
    ws_->Connect(db_->config_dir());
  }
  void TearDown() override { ws_.reset(); }

  // QueryShipments must come first; ImportShipments throws without a query.
  void Run(const QString& query = kImportQuery) {
    ws_->QueryShipments(query);
    ImportShipments(*ws_);
  }

  Rows Target(const QString& sql) {
    Rows rows;
    for (const QStringList& row : db_->TargetRows(sql)) {
      std::vector<std::string> cells;
      for (const QString& cell : row) cells.push_back(cell.toStdString());
      rows.push_back(cells);
    }
    return rows;
  }
  std::string Value(const QString& sql) { return db_->TargetValue(sql).toStdString(); }

  // The log without the query's count line, with the start and end lines cut after their fixed
  // texts (the rest is the clock).
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    for (const QString& line : log_.lines) {
      const std::string text = line.toStdString();
      // Lines starting with 共计 are the query's own count line and are dropped.
      if (text.rfind("共计", 0) == 0) continue;
      if (text.rfind(kStartLine, 0) == 0) {
        // The start line is kept up to and including 开始时间.
        lines.push_back(text.substr(0, text.find("开始时间") + std::string("开始时间").size()));
      } else if (text.rfind(kEndLine, 0) == 0) {
        lines.push_back(kEndLine);
      } else {
        lines.push_back(text);
      }
    }
    return lines;
  }

  // SQL Server compares text with trailing blanks ignored, as the production target does: there
  // the code "C01 " finds the customer C01.
  bool IgnoresTrailingBlanks() const { return GetParam() == Engine::kSqlServer; }

  // The log expected for one run over the fixture when count shipments were queried.
  std::vector<std::string> RunLog(int count) const;

  std::unique_ptr<testing::TestDatabases> db_;
  testing::RecordingLog log_;
  testing::RecordingProgress progress_;
  std::unique_ptr<Workspace> ws_;
};

// Unresolved names in the order one run meets them, with a completion line after each shipment
// that has charges.
const std::vector<std::string> kShipmentLog = {
    "客户资料不存在--收货人:C03",       "客户资料不存在--报关行:C01 ",   "箱型22'ZZ不存在！",
    "员工资料不存在--录入人:E09",       "员工资料不存在--结算人:E09",    "费用名称不存在--':103",
    "客户资料不存在--费用客户名称:C03", "S001费用数据导入完成！",        "箱型22'ZZ不存在！",
    "S003费用数据导入完成！",           "部门资料不存在--销售部门:王五", "S004费用数据导入完成！",
};

std::vector<std::string> ShipmentImportTest::RunLog(int count) const {
  std::vector<std::string> lines{"开始导入数据,共计" + std::to_string(count) + "条数据,开始时间"};
  for (const std::string& line : kShipmentLog) {
    // SQL Server finds C01 for "C01 ", so no message is logged for it there.
    if (IgnoresTrailingBlanks() && line == "客户资料不存在--报关行:C01 ") continue;
    lines.push_back(line);
  }
  lines.push_back(kEndLine);
  return lines;
}

// 编号, 主编号 and the five 标准 columns all take the new record key. 业务编号 counts per month: S001 and
// S003 in 2008-01 get 0001 and 0002, S004 starts SI200802, and S002's 1899-12-30 gets SI189912.
TEST_P(ShipmentImportTest, WritesTheHeaderKeysDatesAndNumbers) {
  Run();
  const std::string k1 = "000000000001", k2 = "000000000002", k3 = "000000000003",
                    k4 = "000000000004";
  EXPECT_EQ(Target(QStringLiteral(
                "select 委托编号, 编号, 主编号, 会计期间, 业务编号, 周次, 录入日期, 进口日期, "
                "报关日期, 主提单标准, 分提单标准, 委托标准, 报关标准, 报检标准 "
                "from t_op_seai order by 委托编号")),
            (Rows{{"S001", k1, k1, "2008-01-01", "SI2008010001", "53", "2008-01-01", "2008-01-03",
                   "2008-01-04", k1, k1, k1, k1, k1},
                  {"S002", k2, k2, "1899-12-30", "SI1899120001", "52", "1899-12-30", "<null>",
                   "<null>", k2, k2, k2, k2, k2},
                  {"S003", k3, k3, "2008-01-02", "SI2008010002", "1", "2008-01-02", "2002-01-01",
                   "<null>", k3, k3, k3, k3, k3},
                  {"S004", k4, k4, "2008-02-10", "SI2008020001", "6", "2008-02-10", "<null>",
                   "<null>", k4, k4, k4, k4, k4}}));
  // Only S001 carries legacy statuses and types; the others take defaults, and S002 and S004 have
  // no shipping mode or payment terms.
  EXPECT_EQ(
      Target(QStringLiteral(
          "select 委托编号, 主提单号, 分提单号, 业务状态, 费用状态, 业务类型, 装运方式, "
          "付费方式 from t_op_seai order by 委托编号")),
      (Rows{{"S001", "MBL1", "HBL1", "业务封帐", "费用封帐", "更改单", "整箱", "FREIGHT PREPAID"},
            {"S002", "", "", "接受委托", "录入状态", "普通货", "<null>", "<null>"},
            {"S003", "", "", "接受委托", "录入状态", "普通货", "拼箱主票", "FREIGHT COLLECT"},
            {"S004", "", "", "接受委托", "录入状态", "普通货", "<null>", "<null>"}}));
  // A shipment with no legacy values gets "" in text columns and 0 in number columns.
  EXPECT_EQ(
      Target(QStringLiteral(
          "select 委托编号, 发货人代码, 收货人代码, 通知人代码, 航次, 装货港, 卸货港, 提单份数, "
          "运输条款, 唛头, 货物描述, 件数, 包装, 重量, 尺码, 件数大写, 航线, 备注, 业务来源, "
          "来源明细, 财务 from t_op_seai where 委托编号 in ('S001', 'S002') "
          "order by 委托编号")),
      (Rows{{"S001",    "SHIPPER TEXT", "CONSIGNEE TEXT", "NOTIFY TEXT",
             "001E",    "SHANGHAI",     "NINGBO",         "3",
             "CY-CY",   "N/M",          "GARMENTS",       "120",
             "CARTONS", "1500.5",       "12.25",          "ONE HUNDRED TWENTY",
             "欧洲线",  "REMARK",       "直客",           "上海",
             "0"},
            {"S002", "", "",  "",  "", "", "", "", "", "", "",
             "0",    "", "0", "0", "", "", "", "", "", "0"}}));
}

TEST_P(ShipmentImportTest, ResolvesPartiesVesselAndStaffWhereTheyAreKnown) {
  Run();
  // C01 is in both databases (the target's name wins), C02 only in the legacy database, C03 and
  // "C01 " (trailing blank) nowhere but on SQL Server; blank codes give empty names.
  const std::string padded = IgnoresTrailingBlanks() ? "甲公司" : "C01 ";
  EXPECT_EQ(Target(QStringLiteral(
                "select 委托编号, 委托单位, 发货人, 收货人, 通知人, 代理, 场站, 船公司, 货代公司, "
                "报关行, 承运车队, 船名 from t_op_seai order by 委托编号")),
            (Rows{{"S001", "甲公司", "乙公司", "C03", "", "甲公司", "", "甲公司", "", padded, "",
                   "EVER GIVEN"},
                  {"S002", "", "", "", "", "", "", "", "", "", "", ""},
                  {"S003", "甲公司", "", "", "", "", "", "", "", "", "", ""},
                  {"S004", "甲公司", "", "", "", "", "", "", "", "", "", ""}}));
  // Staff and departments are resolved to names; S002 has none and keeps empty strings.
  EXPECT_EQ(Target(QStringLiteral(
                "select 委托编号, 录入人, 操作员, 客服员, 揽货人, 操作部门, 销售部门, 分部名称 "
                "from t_op_seai order by 委托编号")),
            (Rows{{"S001", "张三", "张三", "张三", "李四", "操作部", "销售部", "上海分部"},
                  {"S002", "", "", "", "", "", "", ""},
                  {"S003", "张三", "张三", "张三", "李四", "操作部", "销售部", "上海分部"},
                  {"S004", "李四", "李四", "李四", "王五", "销售部", "王五", "上海分部"}}));
}

// Only known codes of the right length are copied. TEU is per box: 40HC ×1 gives 2, 45HQ ×3 gives
// 6, 20GP gives 1 each, and 22RF gets 0.
TEST_P(ShipmentImportTest, CopiesKnownContainerLinesAndSummarizesThem) {
  Run();
  const std::string k1 = "000000000001";
  // 22ZZ is unknown, 20G and 20GPX have the wrong length; 22'RF has no TEU rule and keeps the
  // target's default.
  EXPECT_EQ(Target(QStringLiteral(
                "select 编号, 表现形式, 箱型, 尺寸, 代码, 数量, TEU from t_op_ctn order by ID")),
            (Rows{{k1, "20'GP", "GP", "20", "20GP", "2", "2"},
                  {k1, "40'HC", "HC", "40", "40HC", "1", "2"},
                  {k1, "20'GP", "GP", "20", "20GP", "1", "1"},
                  {k1, "45'HQ", "HQ", "45", "45HQ-HIGH", "0", "0"},
                  {k1, "45'HQ", "HQ", "45", "45HQ-HIGH", "3", "6"},
                  {k1, "22'RF", "RF", "22", "22RF", "2", "0"}}));
  // The longer code 45HQ-HIGH is one summary entry like any other.
  const std::vector<std::string> zeros(12, "0");
  // Builds a row from a head and tail, so the many zero columns need not be spelled out.
  auto row = [](std::vector<std::string> head, std::vector<std::string> tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  // S001: 箱型1 3 (20GP 2+1), 箱型2 1 (40HC), 箱型5 3 (45HQ 0+3), 其他箱型 2 (22RF), 箱TEU 2+2+1+0+6+0 = 11.
  // S003, whose log reports an unknown container type, gets empty texts and a bare SAY line; S002
  // and S004 keep nulls.
  EXPECT_EQ(Target(QStringLiteral(
                "select 委托编号, 箱型1, 箱型2, 箱型3, 箱型4, 箱型5, 箱型6, 箱型7, 箱型8, 箱型9, "
                "箱型10, "
                "其他箱型, 箱TEU, 集装箱, 计费标准, 箱数大写 from t_op_seai order by 委托编号")),
            (Rows{{"S001", "3", "1", "0", "0", "3", "0", "0", "0", "0", "0", "2", "11",
                   "40'HC*1 22'RF*2 45'HQ*3 20'GP*3",
                   "40'HC*1-40'HC\r\n22'RF*2-22'RF\r\n45'HQ*3-45'HQ\r\n20'GP*3-20'GP\r\n",
                   "SAY: ONE (40'HC*1) AND TWO (22'RF*2) AND THREE (45'HQ*3) AND THREE (20'GP*3) "
                   "CONTAINERS ONLY."},
                  row(row({"S002"}, zeros), {"<null>", "<null>", "<null>"}),
                  row(row({"S003"}, zeros), {"", "", "SAY:  CONTAINER ONLY."}),
                  row(row({"S004"}, zeros), {"<null>", "<null>", "<null>"})}));
}

TEST_P(ShipmentImportTest, CopiesEveryChargeAndRunsTheProfitPerShipmentWithCharges) {
  Run();
  const std::string k1 = "000000000001", k3 = "000000000003", k4 = "000000000004";
  const std::vector<std::string> flags(7, "0");
  auto row = [&flags](std::vector<std::string> head) {
    head.insert(head.end(), flags.begin(), flags.end());
    return head;
  };
  // Unresolved codes stay in place: fee name 103, customer C03 and clerk E09. Missing dates become
  // 1899-12-30.
  EXPECT_EQ(
      Target(QStringLiteral(
          "select 编号, 类型, 费用状态, 费用名称, 结算单位, 客户名称, 标准, 单价, 数量, 金额, "
          "币别, "
          "汇率, 备注, 结算金额, 开票金额, 录入人, 录入日期, 是否对帐, 是否复核, 是否垫付, 机密, "
          "冲抵金额, 申请金额, 不开发票 from t_ch_fee order by CH_ID")),
      (Rows{row({k1, "收", "审核通过", "海运费", "委托单位", "甲公司", "CTNR", "500", "2", "1000",
                 "RMB", "1", "OCEAN", "150", "0", "张三", "2008-01-02"}),
            row({k1, "付", "结算完毕", "码头费", "船公司", "乙公司", "BL", "20", "1", "20", "USD",
                 "6.8", "", "20", "0", "E09", "2008-01-02"}),
            row({k1, "付", "录入状态", "103", "船公司", "C03", "", "0", "0", "10", "RMB", "1", "",
                 "0", "0", "张三", "1899-12-30"}),
            row({k1, "收", "<null>", "海运费", "委托单位", "", "", "0", "0", "5", "HKD", "6.8", "",
                 "8", "0", "", "2008-01-02"}),
            row({k3, "收", "录入状态", "海运费", "委托单位", "甲公司", "", "0", "0", "40", "RMB",
                 "1", "", "0", "0", "张三", "1899-12-30"}),
            row({k3, "付", "部分结算", "海运费", "船公司", "甲公司", "", "0", "0", "15", "RMB", "1",
                 "", "0", "0", "张三", "1899-12-30"}),
            row({k4, "付", "录入状态", "海运费", "船公司", "甲公司", "", "0", "0", "30", "RMB", "1",
                 "", "30", "0", "李四", "1899-12-30"})}));
  // S001 receives 1000 RMB + 5 HKD × 6.8 = 1034 and pays 20 USD × 6.8 + 10 = 146, so 888 is left.
  // S004 only pays, giving -30, and S002 without charges gets zeros.
  EXPECT_EQ(Target(QStringLiteral(
                "select 委托编号, 应收合计, 应付合计, 毛利 from t_op_seai order by 委托编号")),
            (Rows{{"S001", "1034", "146", "888"},
                  {"S002", "0", "0", "0"},
                  {"S003", "40", "15", "25"},
                  {"S004", "0", "30", "-30"}}));
}

TEST_P(ShipmentImportTest, BooksSettlementLinesOnOneBalancePerCustomerAndDay) {
  Run();
  const std::string k1 = "000000000001", k4 = "000000000004";
  // Charges with STLAMT_L 0 or null (ORD13, ORD31, ORD32) bring no lines, though the legacy
  // database has lines for them.
  EXPECT_EQ(Target(QStringLiteral(
                "select d.类型, d.金额, d.原始金额, d.币别, f.金额, d.业务编号, d.工作编号 "
                "from t_ch_fee_do d join t_ch_fee f on f.CH_ID = d.CH_ID order by d.ID")),
            (Rows{{"3", "100", "100", "RMB", "1000", k1, "BA2008010001"},
                  {"3", "50", "50", "RMB", "1000", k1, "BA2008010001"},
                  {"3", "200", "200", "USD", "20", k1, "BP2008010001"},
                  {"3", "1", "1", "USD", "20", k1, "BP2008020001"},
                  {"3", "5", "5", "HKD", "5", k1, "BA1899120001"},
                  {"3", "3", "3", "HKD", "5", k1, "BA1899120001"},
                  {"3", "30", "30", "RMB", "30", k4, "BA2008010001"}}));
  // The payable S004 line lands on the receivable balance that S001 created for its day.
  EXPECT_EQ(
      Target(QStringLiteral(
          "select 结算类别, 帐单状态, 结算方式, 客户名称, 结算人, 结算日期, 自动, 财务, 类型, "
          "人民币金额, 美元金额, 帐单编号 from t_ch_balance order by ID")),
      (Rows{{"自由", "录入状态", "现金", "甲公司", "张三", "2008-01-05", "1", "0", "收", "180", "0",
             "BA2008010001"},
            {"自由", "录入状态", "T/T", "乙公司", "E09", "2008-01-05", "1", "0", "付", "0", "200",
             "BP2008010001"},
            {"自由", "录入状态", "T/T", "乙公司", "张三", "2008-02-03", "1", "0", "付", "0", "1",
             "BP2008020001"},
            {"自由", "录入状态", "", "", "", "1899-12-30", "1", "0", "收", "0", "8",
             "BA1899120001"}}));
  // One document number per balance created, in the month of its day.
  EXPECT_EQ(Target(QStringLiteral("select 代码, 当前值 from t_sys_no order by 代码")),
            (Rows{{"BA189912", "1"},
                  {"BA200801", "1"},
                  {"BP200801", "1"},
                  {"BP200802", "1"},
                  {"SI189912", "1"},
                  {"SI200801", "2"},
                  {"SI200802", "1"}}));
  // 0.1 + 0.1 + 0.7 + 0.1 is exactly 1 when summed in extended precision (0.9999999999999999 in
  // double precision).
  EXPECT_EQ(
      Value(QStringLiteral("select count(*) from t_ch_fee_do where 金额 = 1 and 原始金额 = 1")),
      "1");
  // The same line makes a USD balance of exactly 1.
  EXPECT_EQ(Value(QStringLiteral("select count(*) from t_ch_balance where 美元金额 = 1")), "1");
}

// Progress steps once per shipment up to the four queried, and the container and balance datasets
// stay open afterwards.
TEST_P(ShipmentImportTest, LogsUnresolvedCodesInOrderAndStepsOncePerShipment) {
  Run();
  EXPECT_EQ(LogLines(), RunLog(4));
  EXPECT_EQ(progress_.maximum, 4);
  EXPECT_EQ(progress_.position, 4);
  EXPECT_TRUE(ws_->t_code_ctn.Active());
  EXPECT_TRUE(ws_->t_code_ctn_de.Active());
  EXPECT_TRUE(ws_->t_ch_balance.Active());
}

TEST_P(ShipmentImportTest, SecondRunInsertsEveryShipmentAgainOnTheSameBalances) {
  Run();
  Run();
  // The rerun adds new headers with keys 5 and 6 and continues the month counters, e.g.
  // SI2008010003, instead of matching the earlier rows.
  EXPECT_EQ(Target(QStringLiteral(
                "select 委托编号, 编号, 业务编号 from t_op_seai where 委托编号 in ('S001', "
                "'S002') order by 编号")),
            (Rows{{"S001", "000000000001", "SI2008010001"},
                  {"S002", "000000000002", "SI1899120001"},
                  {"S001", "000000000005", "SI2008010003"},
                  {"S002", "000000000006", "SI1899120002"}}));
  // Everything doubles: 8 headers, 12 container lines, 14 charges.
  EXPECT_EQ(Value(QStringLiteral("select count(*) from t_op_seai")), "8");
  EXPECT_EQ(Value(QStringLiteral("select count(*) from t_op_ctn")), "12");
  EXPECT_EQ(Value(QStringLiteral("select count(*) from t_ch_fee")), "14");
  // No new balance is opened; each one takes the same amounts again: 180 becomes 360, 200 becomes
  // 400.
  EXPECT_EQ(
      Target(QStringLiteral("select 帐单编号, 人民币金额, 美元金额 from t_ch_balance order by ID")),
      (Rows{{"BA2008010001", "360", "0"},
            {"BP2008010001", "0", "400"},
            {"BP2008020001", "0", "2"},
            {"BA1899120001", "0", "16"}}));
  EXPECT_EQ(Target(QStringLiteral("select 工作编号, count(*) from t_ch_fee_do group by 工作编号 "
                                  "order by 工作编号")),
            (Rows{{"BA1899120001", "4"},
                  {"BA2008010001", "6"},
                  {"BP2008010001", "2"},
                  {"BP2008020001", "2"}}));
  // The second run finds every balance, so the settling clerk is not looked up again.
  std::vector<std::string> both = RunLog(4);
  std::vector<std::string> second = RunLog(4);
  // The second run does not log the unknown settling clerk again.
  std::erase(second, "员工资料不存在--结算人:E09");
  both.insert(both.end(), second.begin(), second.end());
  EXPECT_EQ(LogLines(), both);
}

// Marks in code page 936 and in Latin letters arrive whole. A character that only Unicode holds
// arrives whole where the driver passes Unicode; through FreeTDS into a code page 936 collation
// it stops the run at its shipment and column, and the shipment is not written.
TEST_P(ShipmentImportTest, MarksOfEveryScriptArriveWholeOrStopAtTheirShipmentAndColumn) {
  db_->LoadLegacy(
      QStringLiteral("INSERT INTO busicard (BSNO, TRADETYPE, BSDATE, MARKS) "
                     "VALUES ('S006', 'IMP', '2008-01-20 00:00:00', '上海（浦东）N/M');\n"
                     "INSERT INTO busicard (BSNO, TRADETYPE, BSDATE, MARKS) "
                     "VALUES ('S007', 'IMP', '2008-01-21 00:00:00', 'Café');\n"
                     "INSERT INTO busicard (BSNO, TRADETYPE, BSDATE, MARKS) "
                     "VALUES ('S008', 'IMP', '2008-01-22 00:00:00', '𠀀号');\n"));
  const QString query =
      QStringLiteral("select * from busicard where BSNO in ('S006', 'S007', 'S008')");
  // Only the SQL Server target refuses the character; the other engines must write all three
  // shipments.
  const bool refused = GetParam() == Engine::kSqlServer;
  try {
    Run(query);
    EXPECT_FALSE(refused) << "U+20000 was written through a code page 936 collation";
  } catch (const DatabaseError& error) {
    EXPECT_TRUE(refused) << error.what();
    // The error names the shipment, the target column and the code point.
    EXPECT_EQ(error.record_key(), QStringLiteral("S008"));
    EXPECT_EQ(error.column(), QStringLiteral("唛头"));
    EXPECT_TRUE(error.message().contains(QStringLiteral("U+20000"))) << error.what();
  }
  // S006 and S007, imported before the failure, stay written on every engine.
  Rows expected{{"S006", "上海（浦东）N/M"}, {"S007", "Café"}};
  if (!refused) expected.push_back({"S008", "𠀀号"});
  EXPECT_EQ(Target(QStringLiteral("select 委托编号, 唛头 from t_op_seai order by 委托编号")),
            expected);
}

TEST_P(ShipmentImportTest, ARunThatSkipsExistingShipmentsAddsOnlyTheNewOnes) {
  // A first run writes S001 and S003 only, so the full query later finds two of four shipments
  // present.
  Run(QStringLiteral("select * from busicard where BSNO in ('S001', 'S003') order by BSNO"));
  const auto tables = [this] {
    return std::vector<Rows>{
        Target(QStringLiteral("select 委托编号, 编号 from t_op_seai order by 编号")),
        Target(QStringLiteral("select 编号, 代码 from t_op_ctn order by 编号, 代码")),
        Target(QStringLiteral("select 编号, 金额 from t_ch_fee order by CH_ID")),
        Target(
            QStringLiteral("select 帐单编号, 人民币金额, 美元金额 from t_ch_balance order by ID"))};
  };
  const std::vector<Rows> after_first = tables();
  // The log and progress are reset so the checks below see only the next run.
  log_.lines.clear();
  progress_.position = 0;

  ws_->QueryShipments(kImportQuery);
  // Two of the four queried shipments are already in the target.
  EXPECT_EQ(CountQueriedShipmentsIn(*ws_, QueriedShipmentsInTarget(*ws_)), 2);
  ws_->existing_shipments = ExistingShipments::kSkip;
  // Start begins new counts for the run: the second skipping run reports 4 skipped, not 6.
  ws_->record().Start();
  ImportShipments(*ws_);

  EXPECT_EQ(ws_->record().shipments().skipped, 2);
  EXPECT_EQ(ws_->record().shipments().converted, 2);
  // Skipped shipments step the progress too, so it reaches all 4.
  EXPECT_EQ(progress_.position, 4);
  EXPECT_EQ(Target(QStringLiteral("select 委托编号, count(*) from t_op_seai group by 委托编号 "
                                  "order by 委托编号")),
            (Rows{{"S001", "1"}, {"S002", "1"}, {"S003", "1"}, {"S004", "1"}}));
  // Skipping everything leaves every table as it is.
  const std::vector<Rows> after_second = tables();
  ws_->QueryShipments(kImportQuery);
  ws_->record().Start();
  ImportShipments(*ws_);
  EXPECT_EQ(ws_->record().shipments().skipped, 4);
  EXPECT_EQ(tables(), after_second);
  // The first and second snapshots differ because S002 and S004 were added in between.
  EXPECT_NE(after_first, after_second);
}

TEST_P(ShipmentImportTest, AnErrorRollsBackItsShipmentAndTheNextRunSeesTheTargetsBalances) {
  // S005 books a line on S001's balance and creates one of its own, then fails on its second
  // charge, whose STATUS cannot be read as a number.
  db_->LoadLegacy(QStringLiteral(
      "INSERT INTO busicard (BSNO, TRADETYPE, BSDATE, CONTROLLERID, OPID) "
      "VALUES ('S005', 'IMP', '2008-01-20 00:00:00', 'C01', 'E01');\n"
      "INSERT INTO bscntrqty (BSNO, CNTR, CNTRQTY) VALUES ('S005', '20GP', 1);\n"
      "INSERT INTO carriage (ORDNO, BSNO, DRCR, STATUS, ACCID, OBJID, ACCAMT_L, STLAMT_L, "
      "INPUTBY) VALUES ('ORD51', 'S005', 'D', 0, '101', 'C01', 9, 9, 'E01');\n"
      "INSERT INTO carriage (ORDNO, BSNO, DRCR, STATUS, ACCID, OBJID, ACCAMT_L, STLAMT_L, "
      "INPUTBY) VALUES ('ORD52', 'S005', 'D', 'abc', '101', 'C01', 1, 0, 'E01');\n"
      "INSERT INTO stlitems (ORDNO, STLRMBDEBIT, STLDATE, OPNAME) "
      "VALUES ('ORD51', 7, '2008-01-05 00:00:00', 'E01');\n"
      "INSERT INTO stlitems (ORDNO, STLRMBDEBIT, STLDATE, OPNAME) "
      "VALUES ('ORD51', 2, '2008-01-21 00:00:00', 'E01');\n"));
  // S001 to S004 import before S005 fails.
  ws_->QueryShipments(kImportQuery);
  try {
    ImportShipments(*ws_);
    FAIL() << "the unreadable STATUS did not stop the run";
  } catch (const DatabaseError& error) {
    EXPECT_EQ(error.record_key(), QStringLiteral("S005"));
    EXPECT_EQ(error.dataset(), QStringLiteral("carriage"));
    EXPECT_EQ(error.column(), QStringLiteral("STATUS"));
  }
  // Nothing of S005 remains, neither its header nor its container line, charges or settlement
  // lines.
  EXPECT_EQ(Value(QStringLiteral("select count(*) from t_op_seai where 委托编号 = 'S005'")), "0");
  EXPECT_EQ(Value(QStringLiteral("select count(*) from t_op_seai")), "4");
  EXPECT_EQ(Value(QStringLiteral("select count(*) from t_op_ctn")), "6");
  EXPECT_EQ(Value(QStringLiteral("select count(*) from t_ch_fee")), "7");
  EXPECT_EQ(Value(QStringLiteral("select count(*) from t_ch_fee_do")), "7");
  // BA2008010001 stays 180 though S005 had added 7 to it, and S005's own balance for 2008-01-21 is
  // gone.
  EXPECT_EQ(Target(QStringLiteral("select 帐单编号, 人民币金额 from t_ch_balance order by ID")),
            (Rows{{"BA2008010001", "180"},
                  {"BP2008010001", "0"},
                  {"BP2008020001", "0"},
                  {"BA1899120001", "0"}}));
  std::vector<std::string> log = RunLog(5);
  // The last line names the shipment, the error text, the dataset and the column.
  log.back() =  // no end line, but what was undone and why
      "Rolled back shipment S005, nothing of it was written: 'abc' is not a valid integer value "
      "(record S005, dataset carriage, column STATUS)";
  EXPECT_EQ(LogLines(), log);
  // The failed shipment does not step the progress.
  EXPECT_EQ(progress_.position, 4);

  log_.lines.clear();
  // 180 + 30 = 210, so the next run starts from the balance in the target, not from one that still
  // holds S005's 7.
  Run(QStringLiteral("select * from busicard where BSNO = 'S004'"));
  EXPECT_EQ(
      Value(QStringLiteral("select 人民币金额 from t_ch_balance where 帐单编号 = 'BA2008010001'")),
      "210");
  EXPECT_EQ(Value(QStringLiteral("select count(*) from t_ch_balance")), "4");
  EXPECT_EQ(Value(QStringLiteral("select count(*) from t_op_seai")), "5");
}

TEST_P(ShipmentImportTest, ATargetRejectionRollsBackTheBalanceChangesOfItsShipment) {
  // The target refuses S005's second settlement line after both lines have been booked on S001's
  // balance; on PostgreSQL the transaction is then aborted until it is rolled back.
  db_->ExecTarget(
      QStringLiteral("CREATE UNIQUE INDEX ux_fee_do_line ON t_ch_fee_do (CH_ID, 金额);"));
  db_->LoadLegacy(QStringLiteral(
      "INSERT INTO busicard (BSNO, TRADETYPE, BSDATE, CONTROLLERID, OPID) "
      "VALUES ('S005', 'IMP', '2008-01-20 00:00:00', 'C01', 'E01');\n"
      "INSERT INTO carriage (ORDNO, BSNO, DRCR, STATUS, ACCID, OBJID, ACCAMT_L, STLAMT_L, "
      "INPUTBY) VALUES ('ORD51', 'S005', 'D', 0, '101', 'C01', 14, 14, 'E01');\n"
      "INSERT INTO stlitems (ORDNO, STLRMBDEBIT, STLDATE, OPNAME) "
      "VALUES ('ORD51', 7, '2008-01-05 00:00:00', 'E01');\n"
      "INSERT INTO stlitems (ORDNO, STLRMBDEBIT, STLDATE, OPNAME) "
      "VALUES ('ORD51', 7, '2008-01-05 00:00:00', 'E01');\n"));
  ws_->QueryShipments(kImportQuery);
  try {
    ImportShipments(*ws_);
    FAIL() << "the duplicate settlement line did not stop the run";
  } catch (const DatabaseError& error) {
    EXPECT_EQ(error.record_key(), QStringLiteral("S005"));
    EXPECT_EQ(error.dataset(), QStringLiteral("t_ch_fee_do"));
  }
  EXPECT_EQ(Value(QStringLiteral("select count(*) from t_op_seai")), "4");
  EXPECT_EQ(Value(QStringLiteral("select count(*) from t_ch_fee")), "7");
  // Both 7s booked before the rejection are undone, so the balance stays 180.
  EXPECT_EQ(
      Value(QStringLiteral("select 人民币金额 from t_ch_balance where 帐单编号 = 'BA2008010001'")),
      "180");

  // The run after the rejection still works, and again 180 + 30 = 210.
  Run(QStringLiteral("select * from busicard where BSNO = 'S004'"));
  EXPECT_EQ(
      Value(QStringLiteral("select 人民币金额 from t_ch_balance where 帐单编号 = 'BA2008010001'")),
      "210");
  EXPECT_EQ(Value(QStringLiteral("select count(*) from t_op_seai")), "5");
}

// An empty query still logs the start line with 0 and the end line, and opens the balance dataset.
TEST_P(ShipmentImportTest, AnEmptyQueryWritesNothingAndLogsBothLines) {
  Run(QStringLiteral("select * from busicard where 1=0"));
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"开始导入数据,共计0条数据,开始时间", kEndLine}));
  EXPECT_EQ(Value(QStringLiteral("select count(*) from t_op_seai")), "0");
  EXPECT_EQ(progress_.maximum, 0);
  EXPECT_TRUE(ws_->t_ch_balance.Active());
}

TEST_P(ShipmentImportTest, WithoutAQueryNothingIsLoggedOrWritten) {
  // Without QueryShipments the import throws before logging anything.
  EXPECT_THROW(ImportShipments(*ws_), DatabaseError);
  EXPECT_TRUE(log_.lines.isEmpty());
}

// Records the kind of each request the target connection sends.
class RequestKinds : public RequestObserver {
 public:
  void RequestSent(RequestKind kind, qint64) override { kinds.push_back(kind); }
  std::vector<RequestKind> kinds;
};

// Across a network every request is a round trip. On a server a shipment with charges and
// new balances costs three: the begin with its key and its names; its job and balance numbers
// with the rows that do not carry them; the rest of its rows with p_op_gain and the commit.
TEST_P(ShipmentImportTest, AShipmentIsThreeRequestsToAServer) {
  if (GetParam() == Engine::kSqlite) GTEST_SKIP() << "the embedded target takes one at a time";
  // A settler that neither the header nor a charge names.
  db_->LoadLegacy(QStringLiteral("UPDATE stlitems SET OPNAME = 'E77';\n"));
  // The first run also reads what the connection learns once: the tables' columns and keys.
  const QString s001 = QStringLiteral("select * from busicard where BSNO='S001'");
  // A warm-up run, so the measured run costs no metadata requests.
  Run(s001);
  // Its balances go, so that the measured run opens new ones, which name their settlers; a run
  // of no shipments reads the balance set again.
  db_->ExecTarget(QStringLiteral("delete from t_ch_balance"));
  ws_->t_ch_balance.Close();
  Run(QStringLiteral("select * from busicard where 1=0"));
  ws_->QueryShipments(s001);
  RequestKinds requests;
  ws_->target.SetRequestObserver(&requests);
  ImportShipments(*ws_);
  ws_->target.SetRequestObserver(nullptr);
  // The begin, the numbers and the rest each go as one request: two procedure requests, then one
  // insert request.
  EXPECT_EQ(requests.kinds,
            (std::vector<RequestKind>{RequestKind::kProcedure, RequestKind::kProcedure,
                                      RequestKind::kInsert}));
  // One header from the warm-up run and one from the measured run.
  EXPECT_EQ(Value(QStringLiteral("select count(*) from t_op_seai")), "2");
}

SEAIMPORT_ON_EVERY_ENGINE(ShipmentImportTest);

}  // namespace
}  // namespace seaimport
