/*
 * Checks that a freshly shown TForm1 builds its widgets as laid out: the window's caption, font
 * and frame, each button's caption, place and parent, the docking of panels, memos, grid and bar
 * against the client area, and the start content of the text boxes, bar, grid and popup menu. The
 * fixture shows the form in SetUp, so layout has run before any test reads a geometry. Each
 * control is found by object name through Control, which records a failure and returns null when
 * the name is absent. The form gets an empty temporary config directory, and a RecordingSink takes
 * the place of message boxes.
 */
#include <gtest/gtest.h>

#include <QFrame>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include "app/qt_printers.h"
#include "app/recording_sink.h"
#include "app/window/form1.h"

namespace seaimport::testing {
namespace {

class Form1ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { form_.show(); }

  template <typename T>
  T* Control(const char* name) {
    // findChild searches recursively, so controls nested inside panels are found too. EXPECT
    // rather than ASSERT leaves it to the caller to stop on a null, and the name goes into the
    // failure message.
    T* control = form_.findChild<T*>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  QTemporaryDir config_dir_;
  RecordingSink sink_;
  // Members initialize in declaration order, so the directory and sink already exist when the
  // form's constructor takes the path and the sink's address.
  TForm1 form_{config_dir_.path(), &sink_};
};

TEST_F(Form1ControlsTest, WindowHasItsCaptionFontAndPlace) {
  EXPECT_EQ(form_.objectName(), "Form1");
  EXPECT_EQ(form_.windowTitle(), "进口数据导入");
  EXPECT_EQ(form_.font().families().value(0), "宋体");
  EXPECT_EQ(form_.font().pixelSize(), 12);
  // frameGeometry includes the window frame, so this pins the outer rectangle, not the client
  // area.
  EXPECT_EQ(form_.frameGeometry(), QRect(375, 294, 651, 413));
}

TEST_F(Form1ControlsTest, ButtonsHaveTheirCaptionsAndPlaces) {
  struct Case {
    const char* name;
    const char* caption;
    QRect geometry;
  };
  const Case cases[] = {
      {"Button2", "查 询", QRect(484, 20, 125, 29)},
      {"Button4", "导入部门人员", QRect(480, 82, 129, 30)},
      {"Button3", "导入客户资料", QRect(484, 124, 129, 30)},
      {"Button5", "导入航线资料", QRect(484, 164, 129, 30)},
      {"Button6", "导入费用名称", QRect(484, 207, 129, 30)},
      {"Button7", "导入业务分析资料", QRect(484, 254, 129, 30)},
      {"Button1", "导入业务数据", QRect(484, 296, 129, 30)},
  };
  for (const Case& c : cases) {
    QPushButton* button = Control<QPushButton>(c.name);
    // Stops this test before a missing button is dereferenced.
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QString::fromUtf8(c.caption)) << c.name;
    EXPECT_EQ(button->geometry(), c.geometry) << c.name;
  }
  // Button2's geometry above is relative to Panel2, its parent.
  EXPECT_EQ(Control<QPushButton>("Button2")->parentWidget(), Control<QWidget>("Panel2"));
}

TEST_F(Form1ControlsTest, AlignedControlsFillTheirEdges) {
  const QSize client = form_.size();
  // Panel2 is docked to the top and the bar to the bottom, and Panel1 takes the left of what
  // remains: a client 400 high would give Panel1 a height of 400 − 69 − 24 = 307.
  EXPECT_EQ(Control<QFrame>("Panel2")->geometry(), QRect(0, 0, client.width(), 69));
  EXPECT_EQ(Control<QProgressBar>("ProgressBar1")->geometry(),
            QRect(0, client.height() - 24, client.width(), 24));
  EXPECT_EQ(Control<QFrame>("Panel1")->geometry(), QRect(0, 69, 437, client.height() - 69 - 24));

  auto* memo2 = Control<QPlainTextEdit>("Memo2");
  EXPECT_EQ(memo2->parentWidget()->objectName(), "Panel2");
  EXPECT_EQ(memo2->width(), 436);
  // Memo2 fills Panel2's contents rectangle, the area inside the frame, not the panel's full
  // height.
  EXPECT_EQ(memo2->height(), Control<QFrame>("Panel2")->contentsRect().height());

  auto* panel1 = Control<QFrame>("Panel1");
  auto* memo1 = Control<QPlainTextEdit>("Memo1");
  auto* grid = Control<QTableView>("DBGrid1");
  EXPECT_EQ(memo1->parentWidget(), panel1);
  EXPECT_EQ(grid->parentWidget(), panel1);
  EXPECT_EQ(memo1->height(), 118);
  // Memo1 is docked to the bottom of Panel1's contents and the grid fills the rest above it.
  // QRect::bottom is top + height − 1, which is why the + 1 is needed to show that there is no
  // gap.
  EXPECT_EQ(memo1->geometry().bottom(), panel1->contentsRect().bottom());
  EXPECT_EQ(grid->geometry().top(), panel1->contentsRect().top());
  EXPECT_EQ(grid->geometry().bottom() + 1, memo1->geometry().top());
}

TEST_F(Form1ControlsTest, ControlsHaveTheirStartContent) {
  EXPECT_EQ(Control<QPlainTextEdit>("Memo2")->toPlainText(),
            "select * from busicard where tradetype='IMP' AND PERIOD='200801'");
  EXPECT_EQ(Control<QPlainTextEdit>("Memo1")->toPlainText(), "Memo1");
  auto* bar = Control<QProgressBar>("ProgressBar1");
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 100);
  EXPECT_EQ(bar->value(), 0);

  auto* grid = Control<QTableView>("DBGrid1");
  // The grid is read-only.
  EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(grid->model()->rowCount(), 0);
  EXPECT_EQ(grid->model()->columnCount(), 0);

  auto* menu = Control<QMenu>("PopupMenu1");
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions().first()->objectName(), "N1");
  EXPECT_EQ(menu->actions().first()->text(), "保存");
  // Memo1 emits customContextMenuRequested instead of showing its standard edit menu.
  EXPECT_EQ(Control<QPlainTextEdit>("Memo1")->contextMenuPolicy(), Qt::CustomContextMenu);
}

}  // namespace
}  // namespace seaimport::testing
