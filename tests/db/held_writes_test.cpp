#include "db/held_writes.h"

#include <gtest/gtest.h>

#include "db/connection.h"
#include "db/dataset.h"
#include "db/request_observer.h"
#include "db/transaction.h"
#include "support/test_databases.h"

namespace seaimport {
namespace {

// Writes and transaction statements sent; the reading of the tables' keys and the preparing of
// statements, each once per connection, left out.
class StatementTally : public RequestObserver {
 public:
  void RequestSent(RequestKind kind, qint64) override {
    if (kind != RequestKind::kOther && kind != RequestKind::kSelect) kinds.push_back(kind);
  }
  std::vector<RequestKind> kinds;
};

class HeldWritesTest : public ::testing::TestWithParam<Engine> {
 protected:
  HeldWritesTest() : db_(GetParam()) {
    target_.Open(db_.target_settings());
    target_.SetRequestObserver(&tally_);
    for (Dataset* dataset : {&fee_, &lines_, &header_}) dataset->SetHoldsWrites(true);
    fee_.SetParam(QStringLiteral("key"), QStringLiteral("K1"));
    header_.SetParam(QStringLiteral("key"), QStringLiteral("K1"));
  }

  // What was sent: where the engine takes a batch, the begin goes with the first request and the
  // commit with the last; elsewhere each statement is a request of its own.
  std::vector<RequestKind> Sent(std::vector<RequestKind> batched,
                                std::vector<RequestKind> one_by_one) const {
    return GetParam() == Engine::kSqlite ? one_by_one : batched;
  }

  static void Put(Cursor& row, const QString& column, const QVariant& value) {
    row.FieldByName(column).SetValue(value);
  }

  testing::TestDatabases db_;
  Connection target_{QStringLiteral("target")};
  StatementTally tally_;
  Dataset fee_{target_, QStringLiteral("t_ch_fee"),
               QStringLiteral("select * from t_ch_fee where 编号=:key")};
  Dataset lines_{target_, QStringLiteral("t_ch_fee_do"),
                 QStringLiteral("select * from t_ch_fee_do where 业务编号=:key")};
  Dataset header_{target_, QStringLiteral("t_op_seae"),
                  QStringLiteral("select * from t_op_seai where 编号=:key")};
};

// Three charges, each with a line that carries the key the database gives the charge: one insert
// per table when the transaction commits, and every line tied to its own charge.
TEST_P(HeldWritesTest, RowsGoAsOneInsertPerTableAndCarryTheKeysTheDatabaseGives) {
  lines_.SetParam(QStringLiteral("key"), QStringLiteral("K1"));
  fee_.OpenForAppend();
  lines_.OpenForAppend();
  tally_.kinds.clear();
  {
    Transaction transaction(target_);
    for (int n = 1; n <= 3; ++n) {
      fee_.Insert();
      Put(fee_, QStringLiteral("编号"), QStringLiteral("K1"));
      Put(fee_, QStringLiteral("金额"), 100.0 * n);
      fee_.Post();
      const QVariant charge = fee_.ValueOrPending(QStringLiteral("CH_ID"));
      lines_.Insert();
      Put(lines_, QStringLiteral("业务编号"), QStringLiteral("K1"));
      Put(lines_, QStringLiteral("CH_ID"), charge);
      Put(lines_, QStringLiteral("金额"), double(n));
      lines_.Post();
    }
    EXPECT_TRUE(tally_.kinds.empty()) << "even the begin waits for the first write";
    transaction.Commit();
  }
  // The lines wait for the charges' keys, so the charges go first.
  EXPECT_EQ(tally_.kinds, Sent({RequestKind::kInsert, RequestKind::kInsert},
                               {RequestKind::kTransaction, RequestKind::kInsert,
                                RequestKind::kInsert, RequestKind::kTransaction}));
  EXPECT_EQ(
      db_.TargetRows(QStringLiteral("select f.金额, d.金额 from t_ch_fee_do d join t_ch_fee f "
                                    "on f.CH_ID = d.CH_ID order by f.CH_ID")),
      (std::vector<QStringList>{{QStringLiteral("100"), QStringLiteral("1")},
                                {QStringLiteral("200"), QStringLiteral("2")},
                                {QStringLiteral("300"), QStringLiteral("3")}}));
  // The charges in memory have their keys now, for whatever edits them later.
  for (fee_.First(); !fee_.Eof(); fee_.Next()) {
    EXPECT_FALSE(fee_.FieldByName(QStringLiteral("CH_ID")).IsNull());
  }
}

TEST_P(HeldWritesTest, AnEditOfAHeldRowGoesIntoItsInsertAndARollbackDropsWhatWasHeld) {
  header_.OpenForAppend();
  tally_.kinds.clear();
  {
    Transaction transaction(target_);
    header_.Insert();
    Put(header_, QStringLiteral("编号"), QStringLiteral("K1"));
    Put(header_, QStringLiteral("箱型1"), 0);
    header_.Post();
    header_.Edit();
    Put(header_, QStringLiteral("箱型1"), 5);
    Put(header_, QStringLiteral("集装箱"), QStringLiteral("5X20'GP"));
    header_.Post();
    transaction.Commit();
  }
  EXPECT_EQ(tally_.kinds,
            Sent({RequestKind::kInsert},
                 {RequestKind::kTransaction, RequestKind::kInsert, RequestKind::kTransaction}));
  tally_.kinds.clear();
  {
    Transaction transaction(target_);
    header_.Insert();
    Put(header_, QStringLiteral("编号"), QStringLiteral("K2"));
    header_.Post();
  }  // rolled back
  EXPECT_TRUE(tally_.kinds.empty()) << "a transaction that sent nothing costs no request";
  EXPECT_EQ(db_.TargetRows(QStringLiteral("select 编号, 箱型1, 集装箱 from t_op_seai")),
            (std::vector<QStringList>{
                {QStringLiteral("K1"), QStringLiteral("5"), QStringLiteral("5X20'GP")}}));
}

SEAIMPORT_ON_EVERY_ENGINE(HeldWritesTest);

}  // namespace
}  // namespace seaimport
