#include <gtest/gtest.h>

#include <QProgressBar>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>

#include "app/qt_printers.h"
#include "app/recording_sink.h"
#include "app/window/form1.h"
#include "db/connection.h"
#include "support/test_databases.h"

namespace seaimport::testing {
namespace {

bool HavePostgres() {
  const std::vector<Engine> engines = TestEngines();
  return std::ranges::find(engines, Engine::kPostgres) != engines.end();
}

// A target that keeps a conversion waiting: another session holds a table the conversion needs,
// as a frozen server would, until the test lets go of it.
TEST(Form1SilenceTest, TheBarSaysHowLongTheDatabaseHasBeenSilentUntilTheRunGoesOn) {
  if (!HavePostgres()) GTEST_SKIP() << "needs the test PostgreSQL server";
  TestDatabases db(Engine::kPostgres);
  // Should the lock never go, the conversion fails instead of waiting for ever.
  db.ExecTarget(QStringLiteral("ALTER DATABASE \"%1\" SET lock_timeout = '60s'")
                    .arg(db.target_settings().database));
  RecordingSink sink;
  TForm1 form(db.config_dir(), &sink);
  form.SetSilenceNoticeSeconds(1);
  form.FormShow();
  ASSERT_EQ(sink.critical, QStringList());
  Connection holder(QStringLiteral("lock-holder"));
  holder.Open(db.target_settings());
  holder.BeginTrans();
  holder.Exec(QStringLiteral("LOCK TABLE t_sys_department IN ACCESS EXCLUSIVE MODE"));

  // Runs on the window's thread while the conversion waits: the window handles events, and the
  // lock goes once the notice has counted on.
  QList<int> seconds;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    static const QRegularExpression notice(
        QStringLiteral("no answer from the database for (\\d+) s, still waiting$"));
    const QRegularExpressionMatch match = notice.match(form.ProgressBar1->text());
    if (!match.hasMatch()) return;
    const int silent = match.captured(1).toInt();
    if (seconds.isEmpty() || seconds.last() != silent) seconds.append(silent);
    if (seconds.size() == 2) {
      holder.CommitTrans();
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

}  // namespace
}  // namespace seaimport::testing
