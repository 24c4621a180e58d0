/*
 * Runs SummarizeContainers over a series of container lists on each database engine and compares
 * the fifteen container columns it writes to a t_op_seai row. The lookup table t_code_ctn_de is
 * seeded first, and the workspace is connected with that table opened once for all cases. For each
 * case, a new t_op_seai row is inserted through t_op_seae under a key taken from the case name,
 * and the in-memory containers table is refilled. Its cursor is then moved one row past the first
 * unless the table is empty. After the call, the test checks both the cursor and the written row.
 */
#include "containers/container_summary.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/test_databases.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

// One row of the containers table: code, display form, quantity and TEU.
struct ContainerRow {
  const char16_t* code;
  const char16_t* form;
  int quantity;
  std::optional<int> teu;  // empty: a null TEU
};

// expected holds fifteen strings in the order of the select below.
struct SummaryCase {
  const char* name;
  std::vector<ContainerRow> rows;
  // 箱型1 … 箱型10, 其他箱型, 箱TEU, 集装箱, 计费标准, 箱数大写
  std::vector<std::string> expected;
};

// Appends the three text columns to the twelve numeric ones, so each case reads in the select's
// column order.
std::vector<std::string> Counts(std::vector<std::string> counts, std::vector<std::string> texts) {
  counts.insert(counts.end(), texts.begin(), texts.end());
  return counts;
}

// 20GP is assigned to 箱型1 and again to 箱型4, 40HC to 箱型2, the ten-character code
// 40HCLONGER to 箱型10; every other code counts as another type.
const std::vector<SummaryCase> kCases = {
    {"TypesAreListedLatestFirst",
     {{u"20GP", u"20'GP", 1, 1}, {u"40HC", u"40'HC", 1, 2}, {u"45HQ", u"45'HQ", 1, 2}},
     Counts({"1", "1", "0", "0", "0", "0", "0", "0", "0", "0", "1", "5"},
            {"45'HQ*1 40'HC*1 20'GP*1", "45'HQ*1-45'HQ\r\n40'HC*1-40'HC\r\n20'GP*1-20'GP\r\n",
             "SAY: ONE (45'HQ*1) AND ONE (40'HC*1) AND ONE (20'GP*1) CONTAINERS ONLY."})},
    {"ARepeatedTypeKeepsItsPlaceAndSumsItsCount",
     {{u"20GP", u"20'GP", 2, 2},
      {u"40HC", u"40'HC", 1, 2},
      {u"20GP", u"20'GP", 3, 3},
      {u"45HQ", u"45'HQ", 1, 2}},
     Counts({"5", "1", "0", "0", "0", "0", "0", "0", "0", "0", "1", "9"},
            {"40'HC*1 45'HQ*1 20'GP*5", "40'HC*1-40'HC\r\n45'HQ*1-45'HQ\r\n20'GP*5-20'GP\r\n",
             "SAY: ONE (40'HC*1) AND ONE (45'HQ*1) AND FIVE (20'GP*5) CONTAINERS ONLY."})},
    {"ALongCodeIsOneEntryCountedInItsColumn",
     {{u"40HCLONGER", u"40'HC", 1, 2}, {u"40HCLONGER", u"40'HC", 2, 4}},
     Counts({"0", "0", "0", "0", "0", "0", "0", "0", "0", "3", "0", "6"},
            {"40'HC*3", "40'HC*3-40'HC\r\n", "SAY: THREE (40'HC*3) CONTAINERS ONLY."})},
    {"OneContainerIsSingular",
     {{u"40HC", u"40'HC", 1, std::nullopt}},
     Counts({"0", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
            {"40'HC*1", "40'HC*1-40'HC\r\n", "SAY: ONE (40'HC*1) CONTAINER ONLY."})},
    {"AZeroCountReadsZeroWithoutABlank",
     {{u"20GP", u"20'GP", 0, 0}},
     Counts({"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
            {"20'GP*0", "20'GP*0-20'GP\r\n", "SAY: ZERO(20'GP*0) CONTAINER ONLY."})},
    {"TwentyOneIsHyphenated",
     {{u"22RF", u"22'RF", 21, 21}},
     Counts({"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "21", "21"},
            {"22'RF*21", "22'RF*21-22'RF\r\n", "SAY: TWENTY-ONE (22'RF*21) CONTAINERS ONLY."})},
    {"NoContainersGiveTheEmptySummary",
     {},
     Counts({"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
            {"", "", "SAY:  CONTAINER ONLY."})},
};

class ContainerSummaryTest : public ::testing::TestWithParam<Engine> {};

TEST_P(ContainerSummaryTest, FillsTheShipmentsContainerColumns) {
  testing::TestDatabases db(GetParam());
  // Row 2 maps 45HQ to 箱型3, yet the cases count 45HQ under 其他箱型 and leave 箱型3 at zero, so row 2's
  // assignment does not take effect here. Likewise, 20GP fills 箱型1 and never 箱型4.
  db.ExecTarget(
      QStringLiteral("INSERT INTO t_code_ctn_de (id, 箱型1, 箱型2, 箱型4, 箱型10) "
                     "VALUES (1, '20GP', '40HC', '20GP', '40HCLONGER');\n"
                     "INSERT INTO t_code_ctn_de (id, 箱型3) VALUES (2, '45HQ');\n"));
  testing::RecordingLog log;
  testing::RecordingProgress progress;
  Workspace ws(log, progress);
  ws.Connect(db.config_dir());
  ws.t_code_ctn_de.Open();
  // Column sizes are 0.
  MemoryTable containers(QStringLiteral("containers"),
                         {{QStringLiteral("代码"), QMetaType::QString, 0},
                          {QStringLiteral("表现形式"), QMetaType::QString, 0},
                          {QStringLiteral("数量"), QMetaType::Int, 0},
                          {QStringLiteral("TEU"), QMetaType::Int, 0}});
  for (const SummaryCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Keys must differ in their first 12 characters, or a later case would add a second row under
    // the same key and fail the one-row check.
    const QString key = QString::fromLatin1(c.name).left(12);
    // t_op_seae reads t_op_seai. The key's query opens an empty set, and the insert and post then
    // create the row that SummarizeContainers fills.
    ws.t_op_seae.SetSql(QStringLiteral("select * from t_op_seai where 编号=:key"));
    ws.t_op_seae.SetParam(QStringLiteral("key"), key);
    ws.t_op_seae.Open();
    ws.t_op_seae.Insert();
    ws.t_op_seae.FieldByName(QStringLiteral("编号")).SetValue(key);
    ws.t_op_seae.Post();

    // Closing and reopening empties the table, so each case counts only its own rows, as the empty
    // last case relies on.
    containers.Close();
    containers.Open();
    for (const ContainerRow& row : c.rows) {
      containers.Insert();
      containers.FieldByName(QStringLiteral("代码")).SetValue(QString::fromUtf16(row.code));
      containers.FieldByName(QStringLiteral("表现形式")).SetValue(QString::fromUtf16(row.form));
      containers.FieldByName(QStringLiteral("数量")).SetValue(row.quantity);
      if (row.teu) containers.FieldByName(QStringLiteral("TEU")).SetValue(*row.teu);
      containers.Post();
      containers.Next();  // the next row goes after this one
    }
    containers.First();
    // Leaving the cursor off the first row makes the check after the call show that
    // SummarizeContainers returns it to where it was.
    if (!containers.Eof()) containers.Next();
    const QString entry_code = containers.FieldByName(QStringLiteral("代码")).AsString();

    SummarizeContainers(ws, containers);

    EXPECT_EQ(containers.FieldByName(QStringLiteral("代码")).AsString(), entry_code);
    // Reads straight from the target database rather than through the workspace, so the test sees
    // what was committed.
    const auto rows = db.TargetRows(
        QStringLiteral("select 箱型1, 箱型2, 箱型3, 箱型4, 箱型5, 箱型6, 箱型7, 箱型8, 箱型9, "
                       "箱型10, 其他箱型, "
                       "箱TEU, 集装箱, 计费标准, 箱数大写 from t_op_seai where 编号 = '") +
        key + QStringLiteral("'"));
    ASSERT_EQ(rows.size(), 1u);
    std::vector<std::string> actual;
    for (const QString& cell : rows.front()) actual.push_back(cell.toStdString());
    // In the repeated-type case, 20GP rows of 2 and 3 give 5 in 箱型1, 40HC gives 1 in 箱型2, 45HQ
    // gives 1 under 其他箱型, and the TEUs 2 + 2 + 3 + 2 sum to 9.
    EXPECT_EQ(actual, c.expected);
  }
}

SEAIMPORT_ON_EVERY_ENGINE(ContainerSummaryTest);

}  // namespace
}  // namespace seaimport
