/*
 * Runs Dataset, StoredProc and Transaction against a freshly built target on each engine, and
 * against the legacy source for the master-detail and read-only checks. A Dataset opens its select
 * into a client-side result that First, Next, Locate and bookmarks walk. Insert or Edit starts a
 * pending row that Post writes and Cancel drops. Transactions on the Connection decide what
 * rolled-back datasets keep, and stored procedures draw numbers from the target's counters.
 * TestDatabases prepares the schemas and reads the tables back without going through the datasets.
 */
#include "db/dataset.h"

#include <gtest/gtest.h>

#include <QSqlDriver>

#include "db/connection.h"
#include "db/database_error.h"
#include "db/stored_proc.h"
#include "db/transaction.h"
#include "db/value_reading.h"
#include "support/test_databases.h"

namespace seaimport {
namespace {

using testing::TestDatabases;

// Every dataset operation the conversions rely on, on the embedded and on the server target.
class DatasetTest : public ::testing::TestWithParam<Engine> {
 protected:
  // db_ is declared before target_, so it is built first and its target settings exist when the
  // body opens the connection.
  DatasetTest() : db_(GetParam()) { target_.Open(db_.target_settings()); }

  TestDatabases db_;
  Connection target_{QStringLiteral("target")};
};

TEST_P(DatasetTest, WalksRowsAndReadsNullsByTheLegacyRules) {
  // The doubled quote stores 20'GP, and the second row's 表现形式 is NULL.
  db_.ExecTarget(QStringLiteral(
      "INSERT INTO t_code_ctn (代码, 表现形式, 箱型, 尺寸) VALUES ('20GP', '20''GP', 'GP', '20');\n"
      "INSERT INTO t_code_ctn (代码, 表现形式, 箱型, 尺寸) VALUES ('40HC', NULL, 'HC', '40');\n"));
  // The first argument names the dataset in errors, as the next test checks.
  Dataset ctn(target_, QStringLiteral("t_code_ctn"),
              QStringLiteral("select * from t_code_ctn\norder by 代码"));
  ctn.Open();
  // RecordCount is known straight after Open, before any row is walked.
  EXPECT_EQ(ctn.RecordCount(), 2);
  EXPECT_FALSE(ctn.IsEmpty());
  QStringList seen;
  // order by 代码 puts 20GP before 40HC, so the NULL comes second and reads as an empty string.
  for (ctn.First(); !ctn.Eof(); ctn.Next())
    seen << ctn.FieldByName(QStringLiteral("表现形式")).AsString();
  EXPECT_EQ(seen, (QStringList{QStringLiteral("20'GP"), QString()}));
  EXPECT_TRUE(ctn.Eof());

  ctn.First();
  ctn.Next();
  // A NULL field reads as zero for numbers and as DayZero for dates, which DateText writes as
  // 1899-12-30.
  const Field missing = ctn.FieldByName(QStringLiteral("表现形式"));
  EXPECT_TRUE(missing.IsNull());
  EXPECT_EQ(missing.AsInteger(), 0);
  EXPECT_EQ(missing.AsFloat(), 0.0);
  EXPECT_EQ(missing.AsDateTime(), WallClock::DayZero());
  EXPECT_EQ(DateText(missing.AsDateTime()), QStringLiteral("1899-12-30"));

  // Names resolve whatever their case; PostgreSQL reports its folded names.
  EXPECT_EQ(ctn.FieldByName(QStringLiteral("代码")).AsString(), QStringLiteral("40HC"));

  Dataset empty(target_, QStringLiteral("empty"),
                QStringLiteral("select * from t_code_ctn where 1=0"));
  empty.Open();
  // An empty result is at Eof straight after Open, with no row to read.
  EXPECT_TRUE(empty.Eof());
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.RecordCount(), 0);
}

TEST_P(DatasetTest, ErrorsNameTheDatasetAndTheColumn) {
  Dataset ctn(target_, QStringLiteral("t_code_ctn"), QStringLiteral("select * from t_code_ctn"));
  // First on a dataset that was never opened throws instead of walking nothing.
  EXPECT_THROW(ctn.First(), DatabaseError);  // closed
  ctn.Open();
  try {
    ctn.FieldByName(QStringLiteral("NOSUCH"));
    FAIL();
  } catch (const DatabaseError& error) {
    EXPECT_EQ(error.dataset(), QStringLiteral("t_code_ctn"));
    EXPECT_EQ(error.column(), QStringLiteral("NOSUCH"));
  }
  ctn.Insert();
  ctn.FieldByName(QStringLiteral("代码")).SetValue(QStringLiteral("X"));
  ctn.FieldByName(QStringLiteral("尺寸")).SetValue(QStringLiteral("abc"));
  // Reading "abc" as an integer fails with the column named. The name is compared in lower case
  // because the engine may report a folded name.
  try {
    ctn.FieldByName(QStringLiteral("尺寸")).AsInteger();
    FAIL();
  } catch (const DatabaseError& error) {
    EXPECT_EQ(error.column().toLower(), QStringLiteral("尺寸"));
  }
  // Cancel drops the pending row, so nothing is written.
  ctn.Cancel();

  Dataset bad(target_, QStringLiteral("bad"), QStringLiteral("select * from no_such_table"));
  EXPECT_THROW(bad.Open(), DatabaseError);
  EXPECT_FALSE(bad.Active());
}

TEST_P(DatasetTest, PostOfAnInsertWritesAssignedColumnsAndReadsBackGeneratedValues) {
  Dataset fee(target_, QStringLiteral("t_ch_fee"),
              QStringLiteral("select * from t_ch_fee where 编号=:key"));
  // :key is bound before Open; no row has that key yet, so the dataset starts empty.
  fee.SetParam(QStringLiteral("key"), QStringLiteral("000000000001"));
  fee.Open();
  EXPECT_TRUE(fee.IsEmpty());
  fee.Insert();
  fee.FieldByName(QStringLiteral("编号")).SetValue(QStringLiteral("000000000001"));
  fee.FieldByName(QStringLiteral("金额")).SetValue(12.5);
  fee.Post();
  // CH_ID is never assigned; after Post it holds the value the target generated.
  const qint64 first_id = fee.FieldByName(QStringLiteral("CH_ID")).AsInteger();
  EXPECT_GT(first_id, 0);
  // A second Insert while a row is pending posts that row first.
  fee.Insert();
  fee.FieldByName(QStringLiteral("编号")).SetValue(QStringLiteral("000000000001"));
  fee.Insert();
  // The third Insert posts the second row, and Cancel then drops only the third, which leaves two
  // rows.
  fee.Cancel();
  EXPECT_EQ(fee.RecordCount(), 2);
  EXPECT_GT(fee.FieldByName(QStringLiteral("CH_ID")).AsInteger(), first_id);

  // Unassigned columns keep the target's defaults (汇率 defaults to 1, flags to 0).
  EXPECT_EQ(
      db_.TargetRows(QStringLiteral("select 金额, 是否对帐, 汇率 from t_ch_fee order by ch_id")),
      (std::vector<QStringList>{{QStringLiteral("12.5"), QStringLiteral("0"), QStringLiteral("1")},
                                {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")}}));
}

TEST_P(DatasetTest, PostOfAnEditUpdatesTheRowByItsPrimaryKey) {
  db_.ExecTarget(
      QStringLiteral("INSERT INTO t_op_seai (编号, 委托编号) VALUES ('K1', 'A');\n"
                     "INSERT INTO t_op_seai (编号, 委托编号) VALUES ('K2', 'B');\n"));
  Dataset seai(target_, QStringLiteral("t_op_seae"), QStringLiteral("select * from t_op_seai "));
  seai.Open();
  ASSERT_TRUE(seai.Locate(QStringLiteral("编号"), QStringLiteral("K2")));
  // Locate made K2 the current row, so Edit and Post change only that row, matched by its primary
  // key.
  seai.Edit();
  // SetValue takes an integer as well as a string.
  seai.FieldByName(QStringLiteral("箱TEU")).SetValue(4);
  seai.FieldByName(QStringLiteral("集装箱")).SetValue(QStringLiteral("40'HC*2"));
  seai.Post();
  EXPECT_EQ(seai.FieldByName(QStringLiteral("箱TEU")).AsInteger(), 4);
  // K1 keeps 0 and NULL, which TargetRows shows as <null>.
  EXPECT_EQ(
      db_.TargetRows(QStringLiteral("select 编号, 箱TEU, 集装箱 from t_op_seai order by 编号")),
      (std::vector<QStringList>{
          {QStringLiteral("K1"), QStringLiteral("0"), QStringLiteral("<null>")},
          {QStringLiteral("K2"), QStringLiteral("4"), QStringLiteral("40'HC*2")}}));
}

TEST_P(DatasetTest, LocateMatchesWholeValuesOnSeveralFieldsAndSeesPostedRows) {
  db_.ExecTarget(
      QStringLiteral("INSERT INTO t_ch_balance (客户名称, 结算日期, 帐单编号, 人民币金额) "
                     "VALUES ('上海远洋', '2008-01-05', 'BA2008010001', 100);\n"));
  Dataset balance(target_, QStringLiteral("t_ch_balance"),
                  QStringLiteral("select *  from t_ch_balance"));
  balance.Open();
  const QString fields = QStringLiteral("客户名称;结算日期");
  // Field names are joined with ';', and the values are given in the same order.
  EXPECT_TRUE(balance.Locate(fields, {QStringLiteral("上海远洋"), QStringLiteral("2008-01-05")}));
  EXPECT_EQ(balance.FieldByName(QStringLiteral("帐单编号")).AsString(),
            QStringLiteral("BA2008010001"));
  // Whole values, case and blanks included.
  EXPECT_FALSE(balance.Locate(fields, {QStringLiteral("上海远洋 "), QStringLiteral("2008-01-05")}));
  EXPECT_FALSE(balance.Locate(fields, {QStringLiteral("上海"), QStringLiteral("2008-01-05")}));
  EXPECT_FALSE(balance.Locate(fields, {QStringLiteral("上海远洋"), QStringLiteral("2008-01-06")}));

  balance.Insert();
  balance.FieldByName(QStringLiteral("客户名称")).SetValue(QStringLiteral("Abc"));
  balance.FieldByName(QStringLiteral("结算日期")).SetValue(QStringLiteral("2008-02-01"));
  balance.FieldByName(QStringLiteral("帐单编号")).SetValue(QStringLiteral("BP2008020001"));
  // A posted row joins the client-side result at once, so Locate finds it without Requery, and
  // matching is case-sensitive.
  balance.Post();
  EXPECT_FALSE(balance.Locate(fields, {QStringLiteral("abc"), QStringLiteral("2008-02-01")}));
  ASSERT_TRUE(balance.Locate(fields, {QStringLiteral("Abc"), QStringLiteral("2008-02-01")}));

  // An edited key is found under its new value only.
  balance.Edit();
  balance.FieldByName(QStringLiteral("客户名称")).SetValue(QStringLiteral("Abd"));
  balance.Post();
  EXPECT_FALSE(balance.Locate(fields, {QStringLiteral("Abc"), QStringLiteral("2008-02-01")}));
  EXPECT_TRUE(balance.Locate(fields, {QStringLiteral("Abd"), QStringLiteral("2008-02-01")}));
  // A failed Locate stays on the current row.
  EXPECT_FALSE(balance.Locate(QStringLiteral("客户名称"), QStringLiteral("nobody")));
  EXPECT_EQ(balance.FieldByName(QStringLiteral("客户名称")).AsString(), QStringLiteral("Abd"));
  // Numbers compare after conversion to the field's type.
  EXPECT_TRUE(balance.Locate(QStringLiteral("人民币金额"), QStringLiteral("100")));
  EXPECT_EQ(balance.FieldByName(QStringLiteral("客户名称")).AsString(), QStringLiteral("上海远洋"));
}

TEST_P(DatasetTest, BookmarksRequeryAndTheAfterInsertHook) {
  db_.ExecTarget(
      QStringLiteral("INSERT INTO t_code_trade (航线代码, 航线) VALUES ('1', 'A');\n"
                     "INSERT INTO t_code_trade (航线代码, 航线) VALUES ('2', 'B');\n"));
  Dataset trade(target_, QStringLiteral("t_code_trade"),
                QStringLiteral("select * from t_code_trade order by 航线代码"));
  int hooks = 0;
  // The hook runs on each Insert, and what it assigns is posted with the row unless the caller
  // overwrites it.
  trade.SetAfterInsert([&hooks](Dataset& dataset) {
    ++hooks;
    dataset.FieldByName(QStringLiteral("航线")).SetValue(QStringLiteral("default"));
  });
  trade.Open();
  trade.Next();
  // The bookmark taken on the second row brings the position back to B after First.
  const auto mark = trade.GetBookmark();
  trade.First();
  trade.GotoBookmark(mark);
  EXPECT_EQ(trade.FieldByName(QStringLiteral("航线")).AsString(), QStringLiteral("B"));

  trade.Insert();
  EXPECT_EQ(hooks, 1);
  trade.FieldByName(QStringLiteral("航线代码")).SetValue(QStringLiteral("3"));
  trade.Post();
  EXPECT_EQ(trade.FieldByName(QStringLiteral("航线")).AsString(), QStringLiteral("default"));

  db_.ExecTarget(QStringLiteral("DELETE FROM t_code_trade;\n"));
  EXPECT_EQ(trade.RecordCount(), 3);  // a client-side result until it is read again
  trade.Requery();
  EXPECT_EQ(trade.RecordCount(), 0);
}

TEST_P(DatasetTest, ExecSqlWithParametersAndTransactions) {
  // A dataset with no select serves ExecSQL. SetSql replaces the statement, and the bound
  // parameters fill the insert.
  Dataset temp(target_, QStringLiteral("temp"));
  temp.SetSql(QStringLiteral("insert into t_code_trade (航线代码, 航线) values (:code, :name)"));
  temp.SetParam(QStringLiteral("code"), QStringLiteral("1"));
  temp.SetParam(QStringLiteral("name"), QStringLiteral("日本线"));
  temp.ExecSQL();

  target_.BeginTrans();
  temp.SetSql(QStringLiteral("delete from t_code_trade"));
  temp.ExecSQL();
  // The rollback restores the row deleted inside the transaction.
  target_.RollbackTrans();
  EXPECT_EQ(db_.TargetValue(QStringLiteral("select 航线 from t_code_trade")),
            QStringLiteral("日本线"));

  target_.BeginTrans();
  // temp still holds the delete, so this ExecSQL repeats it inside a transaction that is
  // committed.
  temp.ExecSQL();
  target_.CommitTrans();
  EXPECT_EQ(db_.TargetValue(QStringLiteral("select count(*) from t_code_trade")),
            QStringLiteral("0"));

  // After a failed statement the transaction can still be rolled back (PostgreSQL refuses every
  // statement in between).
  target_.BeginTrans();
  temp.SetSql(QStringLiteral("insert into no_such_table values (1)"));
  EXPECT_THROW(temp.ExecSQL(), DatabaseError);
  target_.RollbackTrans();
  EXPECT_FALSE(target_.InTransaction());
}

TEST_P(DatasetTest, ATextTooLongForItsColumnIsRefusedBeforeTheDatabaseIsAsked) {
  Dataset trade(target_, QStringLiteral("t_code_trade"),
                QStringLiteral("select * from t_code_trade"));
  trade.Open();
  trade.Insert();
  trade.FieldByName(QStringLiteral("航线代码")).SetValue(QStringLiteral("1"));
  trade.FieldByName(QStringLiteral("航线")).SetValue(QString(101, QChar(u'线')));
  if (GetParam() == Engine::kSqlite) {  // the embedded target holds texts of any length
    trade.Post();
    return;
  }
  try {
    // 101 characters go against VARCHAR(100): Post throws, naming the dataset, the column and its
    // capacity.
    trade.Post();
    FAIL() << "a text of 101 characters went into 航线 VARCHAR(100)";
  } catch (const DatabaseError& error) {
    EXPECT_EQ(error.dataset(), QStringLiteral("t_code_trade"));
    EXPECT_EQ(error.column(), QStringLiteral("航线"));
    EXPECT_TRUE(
        error.message().startsWith(QStringLiteral("The value is too long for t_code_trade.")))
        << error.what();
    EXPECT_TRUE(error.message().contains(QStringLiteral("which holds 100 "))) << error.what();
  }
  trade.Cancel();
  // Nothing reached the table, since the check in Post came before any statement.
  EXPECT_EQ(db_.TargetValue(QStringLiteral("select count(*) from t_code_trade")),
            QStringLiteral("0"));
}

// Text of code page 936 and a Latin letter it also holds arrive whole on every engine. A character
// only Unicode holds (U+20000) arrives whole where the driver passes Unicode; through FreeTDS,
// which QODBC feeds UTF-8 that the driver turns into the collation's code page 936, it is refused
// with its dataset and column instead of being stored as '?'.
TEST_P(DatasetTest, TextArrivesWholeOrIsRefusedWithItsColumn) {
  const QStringList whole{QStringLiteral("上海远洋运输（集团）"), QStringLiteral("Café crème")};
  const QString beyond = QStringLiteral("\U00020000号");
  Dataset fees(target_, QStringLiteral("t_code_fee"),
               QStringLiteral("select * from t_code_fee order by 代码"));
  fees.Open();
  // Each call starts, fills and posts one row, so a refusal surfaces from Post while the row is
  // still pending.
  const auto add = [&](const QString& code, const QString& name) {
    fees.Insert();
    fees.SetFieldValues(QStringLiteral("代码"), code);
    fees.SetFieldValues(QStringLiteral("中文名"), name);
    fees.Post();
  };
  add(QStringLiteral("A"), whole[0]);
  add(QStringLiteral("B"), whole[1]);
  EXPECT_EQ(db_.TargetRows(QStringLiteral("select 中文名 from t_code_fee order by 代码")),
            (std::vector<QStringList>{{whole[0]}, {whole[1]}}));

  // The branch follows the driver's Unicode feature and not only the engine, because a SQL Server
  // driver may pass Unicode.
  if (GetParam() == Engine::kSqlServer &&
      !target_.database().driver()->hasFeature(QSqlDriver::Unicode)) {
    try {
      add(QStringLiteral("C"), beyond);
      FAIL() << "a character outside code page 936 was stored";
    } catch (const DatabaseError& error) {
      EXPECT_EQ(error.dataset(), QStringLiteral("t_code_fee"));
      EXPECT_EQ(error.column(), QStringLiteral("中文名"));
      EXPECT_TRUE(error.message().contains(QStringLiteral("U+20000"))) << error.what();
      // Cancel drops the refused row, so the count below stays at 2.
      fees.Cancel();
    }
    EXPECT_EQ(db_.TargetValue(QStringLiteral("select count(*) from t_code_fee")),
              QStringLiteral("2"));
  } else {
    add(QStringLiteral("C"), beyond);
    EXPECT_EQ(db_.TargetValue(QStringLiteral("select 中文名 from t_code_fee where 代码 = 'C'")),
              beyond);
  }
}

TEST_P(DatasetTest, ARolledBackTransactionMakesItsDatasetsForgetItsRows) {
  // One committed row exists before any transaction, so a rollback must leave exactly that one.
  db_.ExecTarget(
      QStringLiteral("INSERT INTO t_code_trade (航线代码, 航线) VALUES ('1', '日本线');"));
  Dataset before(target_, QStringLiteral("before"), QStringLiteral("select * from t_code_trade"));
  Dataset inside(target_, QStringLiteral("inside"), QStringLiteral("select * from t_code_trade"));
  Dataset untouched(target_, QStringLiteral("untouched"),
                    QStringLiteral("select * from t_code_trade"));
  before.Open();
  untouched.Open();
  {
    // The Transaction rolls back when it leaves scope unless Commit was called.
    Transaction transaction(target_);
    before.Insert();
    before.FieldByName(QStringLiteral("航线代码")).SetValue(QStringLiteral("2"));
    before.FieldByName(QStringLiteral("航线")).SetValue(QStringLiteral("欧洲线"));
    before.Post();
    // Opened inside the transaction, inside also sees the posted row, which makes two rows.
    inside.Open();
    EXPECT_EQ(inside.RecordCount(), 2);
    untouched.First();
  }  // no Commit: rolled back
  EXPECT_FALSE(target_.InTransaction());
  ASSERT_TRUE(before.Active());  // open before, so read again
  // The row posted inside the transaction is gone from before. inside, opened within the
  // transaction, is closed, while untouched, which was only moved, keeps its result.
  EXPECT_EQ(before.RecordCount(), 1);
  EXPECT_FALSE(inside.Active());
  EXPECT_TRUE(untouched.Active());

  {
    Transaction transaction(target_);
    before.Insert();
    before.FieldByName(QStringLiteral("航线代码")).SetValue(QStringLiteral("2"));
    before.FieldByName(QStringLiteral("航线")).SetValue(QStringLiteral("欧洲线"));
    before.Post();
    transaction.Commit();
  }
  // After Commit, the posted row stays in both the dataset and the table.
  EXPECT_EQ(before.RecordCount(), 2);
  EXPECT_EQ(db_.TargetValue(QStringLiteral("select count(*) from t_code_trade")),
            QStringLiteral("2"));
}

TEST_P(DatasetTest, ProceduresKeepTheirInOutValuesAndNumberFromTheTargetsCounters) {
  // The in-out parameter is declared with its direction, type and size 12; each call returns the
  // next number, zero-padded to 12 digits.
  StoredProc p_id(
      target_, QStringLiteral("p_id"),
      {{QStringLiteral("str"), StoredProc::Direction::kInputOutput, QMetaType::QString, 12, {}}});
  p_id.ExecProc();
  EXPECT_EQ(p_id.ParamByName(QStringLiteral("str")).toString(), QStringLiteral("000000000001"));
  p_id.ExecProc();
  EXPECT_EQ(p_id.ParamByName(QStringLiteral("str")).toString(), QStringLiteral("000000000002"));

  StoredProc p_no_get(
      target_, QStringLiteral("p_no_get"),
      {{QStringLiteral("Code"), StoredProc::Direction::kInput, QMetaType::QString, 8, {}},
       {QStringLiteral("Num"), StoredProc::Direction::kInputOutput, QMetaType::QString, 12, {}}});
  // Num is the 8-character Code followed by a 4-digit counter kept per Code, so BA200802 starts at
  // 0001 while SI200801 goes on to 0002.
  p_no_get.ParamByName(QStringLiteral("Code")) = QStringLiteral("SI200801");
  p_no_get.ExecProc();
  EXPECT_EQ(p_no_get.ParamByName(QStringLiteral("Num")).toString(), QStringLiteral("SI2008010001"));
  p_no_get.ParamByName(QStringLiteral("Code")) = QStringLiteral("BA200802");
  p_no_get.ExecProc();
  EXPECT_EQ(p_no_get.ParamByName(QStringLiteral("Num")).toString(), QStringLiteral("BA2008020001"));
  p_no_get.ParamByName(QStringLiteral("Code")) = QStringLiteral("SI200801");
  p_no_get.ExecProc();
  EXPECT_EQ(p_no_get.ParamByName(QStringLiteral("Num")).toString(), QStringLiteral("SI2008010002"));

  db_.ExecTarget(QStringLiteral(
      "INSERT INTO t_op_seai (编号) VALUES ('K1');\n"
      "INSERT INTO t_ch_fee (编号, 类型, 金额, 汇率) VALUES ('K1', '收', 100, 1);\n"
      "INSERT INTO t_ch_fee (编号, 类型, 金额, 汇率) VALUES ('K1', '收', 10, 7);\n"
      "INSERT INTO t_ch_fee (编号, 类型, 金额, 汇率) VALUES ('K1', '付', 50, 1);\n"));
  StoredProc p_op_gain(
      target_, QStringLiteral("p_op_gain"),
      {{QStringLiteral("@con_no"), StoredProc::Direction::kInput, QMetaType::QString, 12, {}}});
  p_op_gain.ParamByName(QStringLiteral("@con_no")) = QStringLiteral("K1");
  p_op_gain.ExecProc();
  // p_op_gain sums 金额 times 汇率 for each 类型. 收 gives 100×1 + 10×7 = 170, and 付 gives 50×1 = 50. 毛利
  // is 170 − 50 = 120.
  EXPECT_EQ(db_.TargetRows(QStringLiteral("select 应收合计, 应付合计, 毛利 from t_op_seai")),
            (std::vector<QStringList>{
                {QStringLiteral("170"), QStringLiteral("50"), QStringLiteral("120")}}));
  EXPECT_THROW(p_op_gain.ParamByName(QStringLiteral("nosuch")), DatabaseError);
}

// Counters drawn in a transaction go out together, each call starting from the number the one
// before it drew. Whatever the engine makes on the way to chain them must not outlive a rollback,
// nor go missing for the transactions after it.
TEST_P(DatasetTest, ChainedDrawsSurviveARolledBackTransactionBeforeThem) {
  StoredProc p_no_get(
      target_, QStringLiteral("p_no_get"),
      {{QStringLiteral("Code"), StoredProc::Direction::kInput, QMetaType::QString, 8, {}},
       {QStringLiteral("Num"), StoredProc::Direction::kInputOutput, QMetaType::QString, 12, {}}});
  // Each draw sets Code and runs the procedure inside whatever transaction is open at the time.
  auto draw = [&](const QString& code) {
    p_no_get.ParamByName(QStringLiteral("Code")) = code;
    p_no_get.ExecProcForOutput(QStringLiteral("Num"));
  };
  const QString counters = QStringLiteral("select 代码, 当前值 from t_sys_no order by 代码");
  {
    Transaction transaction(target_);
    draw(QStringLiteral("SI200801"));
    draw(QStringLiteral("BA200801"));
    target_.Exec(QStringLiteral("update t_sys_no set 当前值 = 当前值"));  // sends the draws
  }                                                                       // rolled back
  // After the rollback, t_sys_no holds no counter at all, so neither draw survived.
  EXPECT_EQ(db_.TargetRows(counters), std::vector<QStringList>{});
  // Each round draws SI200801 twice and BA200801 once. After two committed rounds the counters
  // read 4 and 2, and the last Num is BA2008010002.
  for (int round = 1; round <= 2; ++round) {
    Transaction transaction(target_);
    draw(QStringLiteral("SI200801"));
    draw(QStringLiteral("SI200801"));
    draw(QStringLiteral("BA200801"));
    transaction.Commit();
  }
  EXPECT_EQ(db_.TargetRows(counters),
            (std::vector<QStringList>{{QStringLiteral("BA200801"), QStringLiteral("2")},
                                      {QStringLiteral("SI200801"), QStringLiteral("4")}}));
  EXPECT_EQ(p_no_get.ParamByName(QStringLiteral("Num")).toString(), QStringLiteral("BA2008010002"));
}

SEAIMPORT_ON_EVERY_ENGINE(DatasetTest);

// Master-detail on the source side: a detail runs again for the master's new row.
TEST(DetailDatasetTest, FollowsItsMaster) {
  // The legacy source gets three cards; B3 has no container rows.
  TestDatabases db;
  db.LoadLegacy(
      QStringLiteral("INSERT INTO busicard (BSNO) VALUES ('B1');\n"
                     "INSERT INTO busicard (BSNO) VALUES ('B2');\n"
                     "INSERT INTO busicard (BSNO) VALUES ('B3');\n"
                     "INSERT INTO bscntrqty (BSNO, CNTR, CNTRQTY) VALUES ('B1', '20GP', 1);\n"
                     "INSERT INTO bscntrqty (BSNO, CNTR, CNTRQTY) VALUES ('B1', '40HC', 2);\n"
                     "INSERT INTO bscntrqty (BSNO, CNTR, CNTRQTY) VALUES ('B2', '45HC', 3);\n"));
  Connection source(QStringLiteral("source"));
  source.Open(db.legacy_settings());
  Dataset busicard(source, QStringLiteral("busicard"),
                   QStringLiteral("select * from busicard order by bsno"));
  Dataset bscntrqty(source, QStringLiteral("bscntrqty"),
                    QStringLiteral("select * from bscntrqty where bsno=:bsno order by cntr"));
  // The detail's :bsno is taken from the master's current row, and each move of the master runs
  // the detail again: B1 has two rows, B2 one and B3 none.
  bscntrqty.SetMaster(&busicard);
  busicard.Open();
  bscntrqty.Open();
  EXPECT_EQ(bscntrqty.RecordCount(), 2);
  busicard.Next();
  EXPECT_EQ(bscntrqty.RecordCount(), 1);
  EXPECT_EQ(bscntrqty.FieldByName(QStringLiteral("CNTR")).AsString(), QStringLiteral("45HC"));
  busicard.Next();
  EXPECT_TRUE(bscntrqty.IsEmpty());
  // Going back with First runs the detail for B1 again.
  busicard.First();
  EXPECT_EQ(bscntrqty.RecordCount(), 2);
  // A closed detail stays closed until opened, then reads the master's current row.
  bscntrqty.Close();
  busicard.Next();
  bscntrqty.Open();
  EXPECT_EQ(bscntrqty.RecordCount(), 1);
}

TEST(SourceConnectionTest, IsReadOnly) {
  TestDatabases db;
  Connection source(QStringLiteral("source"));
  ConnectionSettings settings = db.legacy_settings();
  // read_only is set on this copy of the settings, and the insert is then refused with a
  // DatabaseError.
  settings.read_only = true;
  source.Open(settings);
  EXPECT_THROW(source.Exec(QStringLiteral("insert into LANE (CNAME) values ('x')")), DatabaseError);
  // Appending to the database path names a file that does not exist, so Open fails.
  settings.database += QStringLiteral(".missing");
  Connection missing(QStringLiteral("source"));
  EXPECT_THROW(missing.Open(settings), DatabaseError);
}

}  // namespace
}  // namespace seaimport
