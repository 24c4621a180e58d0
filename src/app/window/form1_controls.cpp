#include <QBoxLayout>
#include <QFrame>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QWindow>

#include "app/window/form1.h"
#include "migration/conversions.h"

// The window's controls, placed as the operators have always seen them: sizes and positions in
// pixels of the client area, "aligned" controls filling their edge when the window is resized.

namespace seaimport {
namespace {

constexpr QPoint kOuterPosition(375, 294);
constexpr QSize kOuterSize(651, 413);
constexpr int kFontPixels = 12;

void Name(QObject* object, const char* name) { object->setObjectName(QLatin1String(name)); }

void MakePanel(QFrame* panel, const char* name) {
  Name(panel, name);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
}

void PlaceButton(QPushButton* button, const char* name, const QString& caption, QRect geometry) {
  Name(button, name);
  button->setText(caption);
  button->setGeometry(geometry);
}

QFont DesignFont() {
  // 宋体 where it is installed; elsewhere the closest CJK face, so that Chinese never draws as
  // boxes.
  QFont font(QStringLiteral("宋体"));
  font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"),
                    QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
                    QStringLiteral("WenQuanYi Zen Hei")});
  font.setPixelSize(kFontPixels);
  return font;
}

}  // namespace

void TForm1::BuildControls() {
  Name(this, "Form1");
  setWindowTitle(QStringLiteral("进口数据导入"));
  setFont(DesignFont());
  move(kOuterPosition);
  resize(kOuterSize);  // the frame is known only once shown; FitOuterSize corrects it

  MakePanel(Panel2, "Panel2");
  Name(Memo2, "Memo2");
  Memo2->setPlainText(Workspace::kDefaultShipmentQuery);
  Memo2->setFixedWidth(436);
  auto* query_row = new QHBoxLayout(Panel2);
  query_row->setContentsMargins(0, 0, 0, 0);
  query_row->addWidget(Memo2);
  query_row->addStretch();
  PlaceButton(Button2, "Button2", QStringLiteral("查 询"), QRect(484, 20, 125, 29));
  Panel2->setFixedHeight(69);

  MakePanel(Panel1, "Panel1");
  Name(DBGrid1, "DBGrid1");
  DBGrid1->setModel(&busicard_model_);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
  Name(Memo1, "Memo1");
  Memo1->setPlainText(QStringLiteral("Memo1"));
  Memo1->setFixedHeight(118);
  Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
  Name(PopupMenu1, "PopupMenu1");
  Name(N1, "N1");
  N1->setText(QStringLiteral("保存"));
  PopupMenu1->addAction(N1);
  auto* grid_and_log = new QVBoxLayout(Panel1);
  grid_and_log->setContentsMargins(0, 0, 0, 0);
  grid_and_log->setSpacing(0);
  grid_and_log->addWidget(DBGrid1);
  grid_and_log->addWidget(Memo1);
  Panel1->setFixedWidth(437);

  Name(ProgressBar1, "ProgressBar1");
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(true);
  ProgressBar1->setFormat(QString());  // the position, rate and time left once a conversion runs
  ProgressBar1->setFixedHeight(24);

  // The buttons stand at fixed places of the client area, outside the layout.
  PlaceButton(Button4, "Button4", ConversionOf(ConversionId::kStaff).caption,
              QRect(480, 82, 129, 30));
  PlaceButton(Button3, "Button3", ConversionOf(ConversionId::kCustomers).caption,
              QRect(484, 124, 129, 30));
  PlaceButton(Button5, "Button5", ConversionOf(ConversionId::kRoutes).caption,
              QRect(484, 164, 129, 30));
  PlaceButton(Button6, "Button6", ConversionOf(ConversionId::kFeeNames).caption,
              QRect(484, 207, 129, 30));
  PlaceButton(Button7, "Button7", ConversionOf(ConversionId::kBusinessSources).caption,
              QRect(484, 254, 129, 30));
  PlaceButton(Button1, "Button1", ConversionOf(ConversionId::kShipments).caption,
              QRect(484, 296, 129, 30));

  auto* middle = new QHBoxLayout;
  middle->setSpacing(0);
  middle->addWidget(Panel1);
  middle->addStretch();
  auto* form = new QVBoxLayout(this);
  form->setContentsMargins(0, 0, 0, 0);
  form->setSpacing(0);
  form->addWidget(Panel2);
  form->addLayout(middle, 1);
  form->addWidget(ProgressBar1);
}

void TForm1::FitOuterSize() {
  const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
  resize(kOuterSize.shrunkBy(frame));
  move(kOuterPosition);
}

}  // namespace seaimport
