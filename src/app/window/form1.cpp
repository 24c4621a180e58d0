/*
 * Implements the main window's behaviour. Each handler wraps its work in Guarded, which shows any
 * DatabaseError or std::exception in the sink's error box. Database work goes through InWorkspace,
 * which runs it on the workspace thread inside a BusyScope. Results cross back by reference after
 * Run returns, and message boxes are shown only after InWorkspace has returned, so they take input
 * again.
 */
#include "app/window/form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTimer>

#include "app/window/log_file.h"
#include "db/database_error.h"
#include "migration/conversion_run.h"
#include "migration/summary_report.h"
#include "migration/summary_text.h"

namespace seaimport {

// Marks the window busy while a handler's work runs on the workspace's thread. The window
// repaints meanwhile and shows the log and the bar as they move, but takes no user input: input
// is dropped until the work ends, so that a click made during a long conversion does not start
// another one afterwards.
class TForm1::BusyScope {
 public:
  // Only the outermost scope installs the filter and starts the silence notice, so a nested
  // InWorkspace call neither installs twice nor ends the busy state early.
  explicit BusyScope(TForm1& form) : form_(form), outermost_(!form.busy_) {
    if (!outermost_) return;
    form_.busy_ = true;
    qApp->installEventFilter(&form_);
    form_.silence_notice_.Start();
  }
  ~BusyScope() {
    if (!outermost_) return;
    // Runs the queued log and progress calls still pending. It also lets the still-installed
    // filter drop input events queued during the work, so they are not delivered afterwards.
    QCoreApplication::processEvents();
    form_.silence_notice_.Stop();
    qApp->removeEventFilter(&form_);
    form_.busy_ = false;
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  TForm1& form_;
  const bool outermost_;
};

// Member order matters: sink_ reads own_sink_, and feedback_ hands the worker's reports to this
// window's thread, wrapping log_ and progress_ that in turn wrap Memo1 and ProgressBar1.
TForm1::TForm1(QString config_dir, MessageSink* sink, QWidget* parent)
    : QWidget(parent),
      Panel2(new QFrame(this)),
      Memo2(new QPlainTextEdit(Panel2)),
      Button2(new QPushButton(Panel2)),
      Panel1(new QFrame(this)),
      DBGrid1(new QTableView(Panel1)),
      Memo1(new QPlainTextEdit(Panel1)),
      PopupMenu1(new QMenu(Memo1)),
      N1(new QAction(PopupMenu1)),
      ProgressBar1(new QProgressBar(this)),
      Button4(new QPushButton(this)),
      Button3(new QPushButton(this)),
      Button5(new QPushButton(this)),
      Button6(new QPushButton(this)),
      Button7(new QPushButton(this)),
      Button1(new QPushButton(this)),
      config_dir_(std::move(config_dir)),
      own_sink_(sink == nullptr ? std::make_unique<DialogMessageSink>() : nullptr),
      sink_(sink == nullptr ? own_sink_.get() : sink),
      log_(*Memo1),
      progress_(*ProgressBar1),
      silence_notice_(progress_),
      feedback_(*this, log_, progress_),
      workspace_(feedback_, feedback_) {
  BuildControls();
  ConnectHandlers();
}

TForm1::~TForm1() = default;

void TForm1::ConnectHandlers() {
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(N1, &QAction::triggered, this, &TForm1::N1Click);
  connect(Memo1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(Memo1->viewport()->mapToGlobal(at)); });
  connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
  connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
  connect(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A show from the window system, such as after being restored from minimized, neither resizes
  // nor reconnects.
  if (event->spontaneous()) return;
  FitOuterSize();
  // Connect once the window is on screen, so that a connection error stands over it.
  QTimer::singleShot(0, this, &TForm1::FormShow);
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (busy_) {
    event->ignore();  // a conversion runs to its end
    return;
  }
  QWidget::closeEvent(event);
}

// Installed on the application object while busy, so it sees events for every widget; returning
// true drops the input kinds listed, while paint, timer and queued-call events pass.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (busy_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::Guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const DatabaseError& error) {
    sink_->Critical(this, error.Describe());
  } catch (const std::exception& error) {
    sink_->Critical(this, QString::fromLocal8Bit(error.what()));
  }
}

void TForm1::InWorkspace(const std::function<void(Workspace&)>& work) {
  BusyScope busy(*this);
  workspace_.Run(work);
}

void TForm1::RunConversion(const Conversion& conversion, ExistingShipments existing_shipments) {
  Guarded([&] {
    ConversionOutcome outcome;
    InWorkspace([&](Workspace& ws) {
      // The choice is stored on the workspace before the run, on the workspace's thread.
      ws.existing_shipments = existing_shipments;
      outcome = seaimport::RunConversion(ws, conversion);
    });
    const QString details = SummaryText(outcome.summary) + QStringLiteral("\n\n") +
                            SaveReportLine(outcome.summary, config_dir_);
    // The summary and report line accompany both outcomes; only the icon and headline differ.
    if (outcome.error) {
      sink_->Critical(this, DescribeError(outcome.error), details);
    } else {
      sink_->Information(this, QStringLiteral("导入完成！"), details);
    }
  });
}

std::optional<ExistingShipments> TForm1::AskAboutExistingShipments() {
  int in_target = 0;
  int queried = 0;
  InWorkspace([&](Workspace& ws) {
    // Without a query the conversion itself reports what is missing.
    if (!ws.busicard.Active()) return;
    in_target = CountQueriedShipmentsIn(ws, QueriedShipmentsInTarget(ws));
    queried = ws.busicard.RecordCount();
  });
  // Zero covers both no query at all and no queried shipment found in the target; either way the
  // operator is not asked.
  if (in_target == 0) return ExistingShipments::kImportAgain;
  const QString question =
      QStringLiteral("%1 of %2 shipments are already in the target").arg(in_target).arg(queried);
  switch (sink_->Choose(this, question,
                        {QStringLiteral("Skip those"), QStringLiteral("Import all again"),
                         QStringLiteral("Cancel")})) {
    // The index follows the choices above: 0 skip, 1 import again, and the last (cancel) or
    // anything else gives no choice.
    case 0:
      return ExistingShipments::kSkip;
    case 1:
      return ExistingShipments::kImportAgain;
    default:
      return std::nullopt;
  }
}

void TForm1::FormShow() {
  Guarded([&] { InWorkspace([&](Workspace& ws) { ws.Connect(config_dir_); }); });
}

void TForm1::Button2Click() {
  Guarded([&] {
    const QString sql = Memo2->toPlainText();
    CursorRows rows;
    // The grid shows what busicard holds afterwards: nothing once a query has failed.
    const auto show = qScopeGuard([&] { busicard_model_.Show(std::move(rows)); });
    InWorkspace([&](Workspace& ws) {
      // Snapshots busicard on the workspace's thread even when the query throws; rows is read on
      // this thread only after InWorkspace has returned.
      const auto take = qScopeGuard([&] { rows = CursorRows::Of(ws.busicard); });
      ws.QueryShipments(sql);
    });
  });
}

void TForm1::N1Click() {
  Guarded([&] {
    const QString path = sink_->SaveFileName(this);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) return;
    WriteLogFile(path, Memo1->toPlainText().split(QLatin1Char('\n')));
  });
}

}  // namespace seaimport
