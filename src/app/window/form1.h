#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "app/window/cursor_table_model.h"
#include "app/window/message_sink.h"
#include "app/window/queued_feedback.h"
#include "app/window/silence_notice.h"
#include "app/window/window_feedback.h"
#include "app/window/workspace_thread.h"
#include "shipments/shipments_in_target.h"
#include "workspace/workspace.h"

class QAction;
class QFrame;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace seaimport {

struct Conversion;

// The main window "进口数据导入": the query box, the shipment grid, the operator log, the
// progress bar and one button per conversion. It holds no logic of its own: each handler calls
// the core and shows the closing message or the error.
class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // config_dir holds server.ini and aliases.ini (the program passes its own directory). Without
  // a sink the real message boxes and file dialog are used.
  explicit TForm1(QString config_dir, MessageSink* sink = nullptr, QWidget* parent = nullptr);
  ~TForm1() override;

  void FormShow();
  void Button2Click();
  void N1Click();
  void Button1Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();
  void Button7Click();

  // Runs work on the workspace's thread, which owns the connections and datasets, and returns
  // when it has ended; the window repaints meanwhile but takes no input.
  void InWorkspace(const std::function<void(Workspace&)>& work);
  // A database silent for this long is reported on the bar while the window waits for it.
  void SetSilenceNoticeSeconds(int seconds) { silence_notice_.SetThresholdSeconds(seconds); }
  // True while a handler runs: the window then takes no input and cannot be closed.
  bool Busy() const { return busy_; }

  // The controls, by their design names.
  QFrame* const Panel2;
  QPlainTextEdit* const Memo2;
  QPushButton* const Button2;
  QFrame* const Panel1;
  QTableView* const DBGrid1;
  QPlainTextEdit* const Memo1;
  QMenu* const PopupMenu1;
  QAction* const N1;
  QProgressBar* const ProgressBar1;
  QPushButton* const Button4;
  QPushButton* const Button3;
  QPushButton* const Button5;
  QPushButton* const Button6;
  QPushButton* const Button7;
  QPushButton* const Button1;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class BusyScope;

  void BuildControls();
  void ConnectHandlers();
  void FitOuterSize();
  // Runs a handler's work and shows a failure in the error box; the window stays usable.
  void Guarded(const std::function<void()>& work);
  // A conversion button: the window takes no input while it runs, then "导入完成！".
  void RunConversion(const Conversion& conversion,
                     ExistingShipments existing_shipments = ExistingShipments::kImportAgain);
  // Before the shipment conversion: what to do with queried shipments the target already holds;
  // empty when the operator cancels.
  std::optional<ExistingShipments> AskAboutExistingShipments();

  QString config_dir_;
  std::unique_ptr<MessageSink> own_sink_;
  MessageSink* sink_;
  bool busy_ = false;
  MemoLog log_;
  BarProgress progress_;
  SilenceNotice silence_notice_;
  QueuedFeedback feedback_;
  WorkspaceThread workspace_;
  CursorTableModel busicard_model_;
};

}  // namespace seaimport
