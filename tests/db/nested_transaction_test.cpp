/*
 * Runs the same inner transactions inside an outer one on every engine. Committing the outer
 * transaction keeps the inner commit and the statements outside inner blocks, while rolling it
 * back leaves t_sys_id empty. A BeginTrans inside an open transaction thus acts as a savepoint:
 * its rollback undoes only its own statements and leaves the outer transaction usable.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "db/connection.h"
#include "db/database_error.h"
#include "support/test_databases.h"

namespace seaimport {
namespace {

class NestedTransactionTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    // Each test gets its own databases, and the count of 0 after the outer rollback relies on
    // t_sys_id starting empty.
    db_ = std::make_unique<testing::TestDatabases>(GetParam());
    connection_.Open(db_->target_settings());
  }

  void Add(const QString& name) {
    connection_.Exec(
        QStringLiteral("insert into t_sys_id (名称, 当前值) values ('%1', 1)").arg(name));
  }

  // Inner transactions: one kept, one undone, one undone after the database refused a statement
  // (which on PostgreSQL aborts everything until the rollback).
  void RunInnerTransactions() {
    Add(QStringLiteral("outer"));
    connection_.BeginTrans();
    Add(QStringLiteral("kept"));
    connection_.CommitTrans();
    connection_.BeginTrans();
    Add(QStringLiteral("undone"));
    connection_.RollbackTrans();
    connection_.BeginTrans();
    // The repeated name 'outer' is refused. The rollback after it must leave the outer transaction
    // working, or inserting 'after' would fail.
    EXPECT_THROW(Add(QStringLiteral("outer")), DatabaseError);
    connection_.RollbackTrans();
    Add(QStringLiteral("after"));
  }

  std::unique_ptr<testing::TestDatabases> db_;
  Connection connection_{QStringLiteral("nested")};
};

TEST_P(NestedTransactionTest, InnerTransactionsAreSavepointsOfTheOuterOne) {
  connection_.BeginTrans();
  RunInnerTransactions();
  EXPECT_TRUE(connection_.InTransaction());
  connection_.CommitTrans();

  EXPECT_FALSE(connection_.InTransaction());
  EXPECT_EQ(db_->TargetRows(QStringLiteral("select 名称 from t_sys_id order by 名称")),
            (std::vector<QStringList>{{"after"}, {"kept"}, {"outer"}}));
}

TEST_P(NestedTransactionTest, RollingBackTheOuterTransactionUndoesWhatTheInnerOnesKept) {
  connection_.BeginTrans();
  RunInnerTransactions();
  connection_.RollbackTrans();

  EXPECT_FALSE(connection_.InTransaction());
  EXPECT_EQ(db_->TargetValue(QStringLiteral("select count(*) from t_sys_id")), "0");
}

SEAIMPORT_ON_EVERY_ENGINE(NestedTransactionTest);

}  // namespace
}  // namespace seaimport
