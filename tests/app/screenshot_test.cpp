#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/qt_printers.h"
#include "app/recording_sink.h"
#include "app/window/form1.h"

namespace seaimport::testing {
namespace {

// Not a test: draws the window for the README (scripts/screenshot.sh runs it with
// --gtest_also_run_disabled_tests against a demo directory).
TEST(Form1Screenshot, DISABLED_DrawsTheWindowAfterTheStartQuery) {
  const QString config_dir = qEnvironmentVariable("SEAIMPORT_SCREENSHOT_CONFIG");
  const QString png = qEnvironmentVariable("SEAIMPORT_SCREENSHOT_PNG");
  ASSERT_FALSE(config_dir.isEmpty() || png.isEmpty())
      << "set SEAIMPORT_SCREENSHOT_CONFIG and SEAIMPORT_SCREENSHOT_PNG";
  RecordingSink sink;
  TForm1 form(config_dir, &sink);
  form.show();
  QCoreApplication::processEvents();  // FormShow connects once the window is shown
  form.Button2Click();
  QCoreApplication::processEvents();

  EXPECT_EQ(sink.critical, QStringList());
  EXPECT_TRUE(form.grab().save(png));
}

}  // namespace
}  // namespace seaimport::testing
