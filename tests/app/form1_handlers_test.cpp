/*
 * Drives TForm1's handlers against test databases and checks what they leave in the grid, the log
 * memo, the progress bar, the target tables and the RecordingSink. A typical Form1HandlersTest
 * loads legacy rows, calls FormShow to connect, and queries through Memo2 and Button2Click before
 * running a conversion. The shipment conversion works on the rows of the last query: with no
 * query, busicard is still closed and it fails. Form1SaveLogTest covers the N1 menu item, which
 * writes Memo1 to a file named by the sink. Message boxes, questions and the save dialog all go
 * through the sink, whose fields supply the answers and record what was shown.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include "app/qt_printers.h"
#include "app/recording_sink.h"
#include "app/window/form1.h"
#include "support/test_databases.h"

namespace seaimport::testing {
namespace {

// Three IMP shipments and one EXP shipment in the same period, so Memo2's start query matches
// exactly the three IMP rows.
const char kThreeShipments[] =
    "INSERT INTO busicard (BSNO, TRADETYPE, PERIOD) VALUES "
    "('IMP001', 'IMP', '200801'), ('IMP002', 'IMP', '200801'), ('IMP003', 'IMP', '200801'), "
    "('EXP001', 'EXP', '200801');";

class Form1HandlersTest : public ::testing::Test {
 protected:
  QAbstractItemModel& Grid() { return *form_.DBGrid1->model(); }
  // Memo1 starts with the text "Memo1", so every expected log begins with that line.
  QStringList LogLines() { return form_.Memo1->toPlainText().split('\n'); }
  // Sets the query box and then runs it, just as the Button2 handler would.
  void Query(const QString& sql) {
    form_.Memo2->setPlainText(sql);
    form_.Button2Click();
  }

  TestDatabases db_;
  RecordingSink sink_;
  TForm1 form_{db_.config_dir(), &sink_};
};

TEST_F(Form1HandlersTest, QueryShowsTheRowsAndLogsTheirCount) {
  db_.LoadLegacy(QString::fromUtf8(kThreeShipments));
  // FormShow opens the connection from the config directory. Every handler below needs it.
  form_.FormShow();
  // The query box runs as one statement made of all its lines.
  Query("select BSNO, TRADETYPE from busicard\nwhere TRADETYPE='IMP'\norder by BSNO");

  EXPECT_EQ(sink_.critical, QStringList());
  ASSERT_EQ(Grid().rowCount(), 3);
  ASSERT_EQ(Grid().columnCount(), 2);
  EXPECT_EQ(Grid().headerData(0, Qt::Horizontal).toString(), "BSNO");
  EXPECT_EQ(Grid().index(2, 0).data().toString(), "IMP003");
  // The count line is added below the memo's start text.
  EXPECT_EQ(LogLines(), (QStringList{"Memo1", "共计3条数据"}));
}

TEST_F(Form1HandlersTest, TheStartQueryIsTheDefault) {
  db_.LoadLegacy(QString::fromUtf8(kThreeShipments));
  form_.FormShow();
  // There is no Query call here, so Button2Click runs Memo2's start text, which selects the three
  // IMP rows.
  form_.Button2Click();

  EXPECT_EQ(Grid().rowCount(), 3);
  EXPECT_EQ(LogLines().last(), "共计3条数据");
}

TEST_F(Form1HandlersTest, AnEmptyResultLogsZero) {
  db_.LoadLegacy(QString::fromUtf8(kThreeShipments));
  form_.FormShow();
  Query("select * from busicard where 1=0");

  EXPECT_EQ(Grid().rowCount(), 0);
  EXPECT_EQ(LogLines(), (QStringList{"Memo1", "共计0条数据"}));
}

TEST_F(Form1HandlersTest, InvalidSqlEmptiesTheGridAndLogsNothing) {
  db_.LoadLegacy(QString::fromUtf8(kThreeShipments));
  form_.FormShow();
  Query("select * from busicard");
  ASSERT_EQ(Grid().rowCount(), 4);

  // A failing query clears the grid, reports through Critical with the table's name, and adds no
  // count line. As a result, the log still ends with the earlier count of 4.
  Query("select * from no_such_table");

  EXPECT_EQ(Grid().rowCount(), 0);
  EXPECT_EQ(Grid().columnCount(), 0);
  EXPECT_EQ(LogLines(), (QStringList{"Memo1", "共计4条数据"}));
  ASSERT_EQ(sink_.critical.size(), 1);
  EXPECT_TRUE(sink_.critical.first().contains("no_such_table"))
      << sink_.critical.first().toStdString();

  Query("select * from busicard where BSNO='IMP001'");  // the window stays usable
  EXPECT_EQ(Grid().rowCount(), 1);
}

TEST_F(Form1HandlersTest, AFailedConnectIsShownAndLaterStepsAreSkipped) {
  // Without aliases.ini, FormShow's connect fails and names the file. The target is left closed
  // and t_sys_employee is not opened.
  QFile::remove(db_.config_dir() + "/aliases.ini");
  form_.FormShow();

  ASSERT_EQ(sink_.critical.size(), 1);
  EXPECT_TRUE(sink_.critical.first().contains("aliases.ini"))
      << sink_.critical.first().toStdString();
  form_.InWorkspace([](Workspace& ws) {
    EXPECT_FALSE(ws.target.IsOpen());
    EXPECT_FALSE(ws.t_sys_employee.Active());
  });
}

TEST_F(Form1HandlersTest, ConversionsEndWithTheClosingMessage) {
  db_.LoadLegacy(QString::fromUtf8(kThreeShipments));
  form_.FormShow();
  form_.Button2Click();
  // The six conversions run in the order of their buttons from top to bottom. Each one ends with a
  // single information box, so the sink collects six in the same order as names.
  for (auto handler : {&TForm1::Button4Click, &TForm1::Button3Click, &TForm1::Button5Click,
                       &TForm1::Button6Click, &TForm1::Button7Click, &TForm1::Button1Click}) {
    (form_.*handler)();
  }

  EXPECT_EQ(sink_.critical, QStringList());
  EXPECT_EQ(sink_.information, QStringList(6, "导入完成！"));
  // The closing box's details: the conversion's summary and where its report was saved.
  ASSERT_EQ(sink_.information_details.size(), 6);
  const QStringList names = {"staff", "customers", "routes", "fees", "sources", "shipments"};
  for (int i = 0; i < 6; ++i) {
    const QString& details = sink_.information_details[i];
    EXPECT_TRUE(details.startsWith(names[i] + " (")) << details.toStdString();
    EXPECT_TRUE(details.contains("\nreport: " + db_.config_dir() + "/reports/"))
        << details.toStdString();
  }
  EXPECT_TRUE(
      sink_.information_details.last().contains("shipments: 3 converted, 0 skipped, 0 failed"));
  // The bar's text begins with position and total, here 3 of 3 shipments.
  EXPECT_EQ(form_.ProgressBar1->text().left(4), "3/3 ");
  EXPECT_EQ(db_.TargetValue("select count(*) from t_op_seai"), "3");
  EXPECT_EQ(form_.ProgressBar1->value(), 3);
  EXPECT_EQ(form_.ProgressBar1->maximum(), 3);
  EXPECT_TRUE(LogLines().last().startsWith("全部业务数据导入完成,"))
      << LogLines().last().toStdString();
}

TEST_F(Form1HandlersTest, ShipmentsAlreadyInTheTargetAreSkippedImportedAgainOrCancelled) {
  db_.LoadLegacy(QString::fromUtf8(kThreeShipments));
  form_.FormShow();
  Query("select * from busicard where BSNO in ('IMP001', 'IMP002')");
  form_.Button1Click();
  EXPECT_EQ(sink_.questions, QStringList());  // nothing in the target yet: no question
  Query("select * from busicard where TRADETYPE='IMP'");
  struct Case {
    int choice;
    const char* shipments;  // count in the target afterwards
    QStringList information;
  };
  // The first Button1Click put IMP001 and IMP002 in the target. Cancel (2) writes nothing and the
  // count stays 2. Skip (0) adds only IMP003, giving 3. After that, all three are present, so
  // Import all again (1) adds three more, giving 6.
  const Case cases[] = {{2, "2", {}}, {0, "3", {"导入完成！"}}, {1, "6", {"导入完成！"}}};
  for (const Case& c : cases) {
    sink_.questions.clear();
    sink_.information.clear();
    sink_.choice = c.choice;
    form_.Button1Click();
    // The wording depends on the case: the third question follows the skip that left all three
    // shipments in the target.
    EXPECT_EQ(sink_.questions,
              QStringList{c.choice == 1 ? "3 of 3 shipments are already in the target "
                                          "[Skip those | Import all again | Cancel]"
                                        : "2 of 3 shipments are already in the target "
                                          "[Skip those | Import all again | Cancel]"})
        << c.choice;
    EXPECT_EQ(sink_.information, c.information) << c.choice;
    EXPECT_EQ(db_.TargetValue("select count(*) from t_op_seai"), c.shipments) << c.choice;
  }
  EXPECT_EQ(sink_.critical, QStringList());
}

TEST_F(Form1HandlersTest, AConversionWithoutRowsLeavesAnEmptyBar) {
  form_.FormShow();
  // Nothing is loaded, so busicard is empty and the conversion has zero rows to work on.
  Query("select * from busicard");
  form_.Button1Click();

  EXPECT_EQ(sink_.information, QStringList{"导入完成！"});
  EXPECT_EQ(form_.ProgressBar1->value(), 0);
  EXPECT_GT(form_.ProgressBar1->maximum(), 0);  // 0..0 would draw a busy indicator instead
}

TEST_F(Form1HandlersTest, AFailedConversionShowsTheErrorAndNoClosingMessage) {
  form_.FormShow();
  form_.Button1Click();  // no query yet: busicard is closed

  EXPECT_EQ(sink_.information, QStringList());
  ASSERT_EQ(sink_.critical.size(), 1);
  // The error names busicard, and its details carry the summary of the stopped run.
  EXPECT_TRUE(sink_.critical.first().contains("busicard")) << sink_.critical.first().toStdString();
  // The summary of what it did before it stopped comes with the error.
  EXPECT_TRUE(
      sink_.critical_details.first().startsWith("shipments (导入业务数据): stopped on an error"))
      << sink_.critical_details.first().toStdString();
  // Busy is cleared after a failure too, so later input is not refused.
  EXPECT_FALSE(form_.Busy());
}

TEST_F(Form1HandlersTest, ButtonsAreWiredToTheirHandlers) {
  form_.FormShow();
  // click() goes through the signal connections, unlike the direct handler calls above. With no
  // data loaded, Button2 logs a count of 0.
  form_.Button2->click();
  form_.Button5->click();

  EXPECT_EQ(LogLines().last(), "共计0条数据");
  EXPECT_EQ(sink_.information, QStringList{"导入完成！"});
}

TEST_F(Form1HandlersTest, InputAndClosingDuringARunAreRefused) {
  form_.show();
  QCoreApplication::processEvents();  // showing the window connects
  bool connected = false;
  form_.InWorkspace([&](Workspace& ws) { connected = ws.t_sys_employee.Active(); });
  ASSERT_TRUE(connected);
  // Queued before the run and delivered while it pumps events: a click on another button and a
  // request to close the window.
  const QPointF centre = QPointF(form_.Button5->rect().center());
  QCoreApplication::postEvent(
      form_.Button5, new QMouseEvent(QEvent::MouseButtonPress, centre, centre, Qt::LeftButton,
                                     Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(
      form_.Button5, new QMouseEvent(QEvent::MouseButtonRelease, centre, centre, Qt::LeftButton,
                                     Qt::NoButton, Qt::NoModifier));
  // The close request is queued as well, to be delivered during the run together with the posted
  // clicks.
  QMetaObject::invokeMethod(&form_, &QWidget::close, Qt::QueuedConnection);

  form_.Button2Click();
  // Flushes the queue after the run, so an event that was only deferred rather than refused would
  // still show up in the checks below.
  QCoreApplication::processEvents();

  EXPECT_TRUE(form_.isVisible());
  EXPECT_EQ(sink_.information, QStringList());  // Button5 did not run
  EXPECT_FALSE(form_.Busy());
}

// Needs no database: the sink's save_file_name answers the save dialog, and an empty name stands
// for cancelling.
class Form1SaveLogTest : public ::testing::Test {
 protected:
  QString Path(const char* name) { return dir_.filePath(QLatin1String(name)); }
  static QByteArray Read(const QString& path) {
    QFile file(path);
    // The marker makes a file that was not written fail the comparison with a readable value.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }

  QTemporaryDir dir_;
  RecordingSink sink_;
  TForm1 form_{dir_.path(), &sink_};
};

// Every line, including the start text "Memo1" and the last line, ends in CR LF. The 200-byte file
// written first checks that the file is truncated.
TEST_F(Form1SaveLogTest, WritesEveryLineInCodePage936WithCrLf) {
  sink_.save_file_name = Path("log.txt");
  {
    QFile old(sink_.save_file_name);  // a longer file is replaced, not overwritten in part
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(200, 'x'));
  }
  form_.Memo1->appendPlainText("共计3条数据");
  form_.Memo1->appendPlainText("保存");

  form_.N1Click();

  EXPECT_EQ(sink_.critical, QStringList());
  EXPECT_EQ(Read(sink_.save_file_name),
            QByteArray::fromHex("4d656d6f310d0a"              // Memo1
                                "b9b2bcc633ccf5cafdbedd0d0a"  // 共计3条数据
                                "b1a3b4e60d0a"));             // 保存
}

// A name without an extension is used as entered, with no extension added.
TEST_F(Form1SaveLogTest, TheNameIsUsedAsEntered) {
  sink_.save_file_name = Path("operator log");
  form_.N1Click();
  EXPECT_EQ(Read(Path("operator log")), QByteArray("Memo1\r\n"));
}

TEST_F(Form1SaveLogTest, ALineOutsideCodePage936WritesNothing) {
  sink_.save_file_name = Path("log.txt");
  form_.Memo1->appendPlainText(QString::fromUtf8("smile \xF0\x9F\x98\x80"));

  form_.N1Click();

  ASSERT_EQ(sink_.critical.size(), 1);
  EXPECT_TRUE(sink_.critical.first().contains("log line 2"))
      << sink_.critical.first().toStdString();
  EXPECT_FALSE(QFile::exists(sink_.save_file_name));
}

// The directory does not exist, so opening fails and the error names the path.
TEST_F(Form1SaveLogTest, AnUnwritablePathIsAnError) {
  sink_.save_file_name = Path("no-such-dir/log.txt");
  form_.N1Click();

  ASSERT_EQ(sink_.critical.size(), 1);
  EXPECT_TRUE(sink_.critical.first().contains("no-such-dir"))
      << sink_.critical.first().toStdString();
}

// The sink's empty file name acts as cancelling: no file appears in the directory and no box is
// shown.
TEST_F(Form1SaveLogTest, CancellingWritesNothingAndSaysNothing) {
  form_.N1Click();
  EXPECT_EQ(sink_.critical, QStringList());
  EXPECT_TRUE(QDir(dir_.path()).isEmpty());
}

}  // namespace
}  // namespace seaimport::testing
