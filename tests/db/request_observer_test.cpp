#include "db/request_observer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "db/connection.h"
#include "db/stored_proc.h"
#include "support/test_databases.h"

namespace seaimport {
namespace {

class RecordingObserver : public RequestObserver {
 public:
  void RequestSent(RequestKind kind, qint64 nanoseconds) override {
    kinds.push_back(kind);
    if (nanoseconds <= 0) ++untimed;
  }
  std::vector<RequestKind> kinds;
  int untimed = 0;
};

// Each request the program sends is reported once, with what it asked for: across a network each
// one is a round trip.
class RequestObserverTest : public ::testing::TestWithParam<Engine> {
 protected:
  RequestObserverTest() : db_(GetParam()) { target_.Open(db_.target_settings()); }

  // The kinds of the requests that `send` made, in order.
  std::vector<RequestKind> Requests(const std::function<void()>& send) {
    RecordingObserver observer;
    target_.SetRequestObserver(&observer);
    send();
    target_.SetRequestObserver(nullptr);
    EXPECT_EQ(observer.untimed, 0);
    return observer.kinds;
  }

  testing::TestDatabases db_;
  Connection target_{QStringLiteral("target")};
};

TEST_P(RequestObserverTest, APreparedLookupIsOneSelect) {
  QSqlQuery& lookup = target_.Prepared(QStringLiteral("select 当前值 from t_sys_id where 名称 = ?"),
                                       QStringLiteral("t_sys_id"));
  EXPECT_EQ(Requests([&] {
              target_.Run(lookup, {QStringLiteral("p_id")}, QStringLiteral("t_sys_id"));
              lookup.finish();
            }),
            std::vector<RequestKind>{RequestKind::kSelect});
}

TEST_P(RequestObserverTest, ATransactionIsItsBeginItsStatementsAndItsCommit) {
  EXPECT_EQ(Requests([&] {
              target_.BeginTrans();
              target_.Exec(QStringLiteral("insert into t_sys_id (名称, 当前值) values ('x', 1)"));
              target_.Exec(QStringLiteral("update t_sys_id set 当前值 = 2"));
              target_.CommitTrans();
            }),
            (std::vector<RequestKind>{RequestKind::kTransaction, RequestKind::kInsert,
                                      RequestKind::kUpdate, RequestKind::kTransaction}));
}

// The embedded target runs its procedures as statements of its own; a server runs them in one call.
TEST_P(RequestObserverTest, AProcedureCallIsOneRequestWhateverItRuns) {
  StoredProc p_id(
      target_, QStringLiteral("p_id"),
      {{QStringLiteral("str"), StoredProc::Direction::kInputOutput, QMetaType::QString, 12, {}}});
  EXPECT_EQ(Requests([&] { p_id.ExecProc(); }), std::vector<RequestKind>{RequestKind::kProcedure});
  EXPECT_EQ(p_id.ParamByName(QStringLiteral("str")).toString(), QStringLiteral("000000000001"));
}

SEAIMPORT_ON_EVERY_ENGINE(RequestObserverTest);

}  // namespace
}  // namespace seaimport
