#include <gtest/gtest.h>

#include <QProgressBar>
#include <QRegularExpression>
#include <QTimer>

#include "app/qt_printers.h"
#include "app/recording_sink.h"
#include "app/window/form1.h"
#include "db/connection.h"
#include "support/test_databases.h"

namespace seaimport::testing {
namespace {

// Polls of the bar after which the test lets the run go on even without the notices, so that a
// window that never says anything fails instead of waiting for ever.
constexpr int kGiveUpAfterPolls = 1200;

class Form1SilenceTest : public ::testing::TestWithParam<Engine> {};

// A target that keeps a conversion waiting, as a frozen server would: another session has
// inserted, and not yet committed, the department the conversion is about to add, so the
// conversion's insert waits for that session to decide.
TEST_P(Form1SilenceTest, TheBarSaysHowLongTheDatabaseHasBeenSilentUntilTheRunGoesOn) {
  if (GetParam() == Engine::kSqlite) {
    GTEST_SKIP() << "SQLite gives up on a locked file after its busy time-out instead of waiting";
  }
  TestDatabases db(GetParam());
  RecordingSink sink;
  TForm1 form(db.config_dir(), &sink);
  form.SetSilenceNoticeSeconds(1);
  form.FormShow();
  ASSERT_EQ(sink.critical, QStringList());
  Connection holder(QStringLiteral("lock-holder"));
  holder.Open(db.target_settings());
  holder.BeginTrans();
  holder.Exec(QStringLiteral("INSERT INTO t_sys_department (部门代码) VALUES ('WSZBM')"));

  // Runs on the window's thread while the conversion waits: the window handles events, and the
  // other session lets go once the notice has counted on.
  QList<int> seconds;
  int polls = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    static const QRegularExpression notice(
        QStringLiteral("no answer from the database for (\\d+) s, still waiting$"));
    const QRegularExpressionMatch match = notice.match(form.ProgressBar1->text());
    if (match.hasMatch() && (seconds.isEmpty() || seconds.last() != match.captured(1).toInt())) {
      seconds.append(match.captured(1).toInt());
    }
    if (seconds.size() == 2 || ++polls == kGiveUpAfterPolls) {
      holder.RollbackTrans();
      watch.stop();
    }
  });
  watch.start(50);
  form.Button4Click();

  ASSERT_EQ(seconds.size(), 2);
  EXPECT_GE(seconds[0], 1);
  EXPECT_GT(seconds[1], seconds[0]);
  EXPECT_EQ(sink.critical, QStringList());
  EXPECT_EQ(sink.information, QStringList{"导入完成！"});
  EXPECT_FALSE(form.ProgressBar1->text().contains("no answer"))
      << form.ProgressBar1->text().toStdString();
  EXPECT_EQ(db.TargetValue("select count(*) from t_sys_department where 部门代码='WSZBM'"), "1");
}

SEAIMPORT_ON_EVERY_ENGINE(Form1SilenceTest);

}  // namespace
}  // namespace seaimport::testing
