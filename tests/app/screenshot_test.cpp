#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTimer>

#include "app/qt_printers.h"
#include "app/recording_sink.h"
#include "app/window/form1.h"

namespace seaimport::testing {
namespace {

// Long enough for a rate over several samples.
constexpr int kMidRunMs = 4000;

// Not a test: draws the window for the README in the middle of the shipment conversion, the bar
// showing position, rate and time left (scripts/screenshot.sh runs it with
// --gtest_also_run_disabled_tests against a demo directory large enough to take a while).
TEST(Form1Screenshot, DISABLED_DrawsTheWindowMidRun) {
  const QString config_dir = qEnvironmentVariable("SEAIMPORT_SCREENSHOT_CONFIG");
  const QString png = qEnvironmentVariable("SEAIMPORT_SCREENSHOT_PNG");
  ASSERT_FALSE(config_dir.isEmpty() || png.isEmpty())
      << "set SEAIMPORT_SCREENSHOT_CONFIG and SEAIMPORT_SCREENSHOT_PNG";
  RecordingSink sink;
  TForm1 form(config_dir, &sink);
  form.show();
  QCoreApplication::processEvents();  // FormShow connects once the window is shown
  form.Button4Click();
  form.Button3Click();
  form.Memo2->setPlainText(QStringLiteral("select * from busicard order by BSNO"));
  form.Button2Click();
  // The conversion runs on the workspace's thread; the window's thread handles the timer.
  bool saved = false;
  QTimer::singleShot(kMidRunMs, &form, [&] { saved = form.grab().save(png); });
  form.Button1Click();
  QCoreApplication::processEvents();

  EXPECT_EQ(sink.critical, QStringList());
  EXPECT_TRUE(saved);
}

}  // namespace
}  // namespace seaimport::testing
