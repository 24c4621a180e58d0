#pragma once

#include <QElapsedTimer>
#include <QString>

#include "workspace/operator_log.h"

namespace seaimport {

// The command-line tool's operator log and progress: log lines go to standard output in UTF-8,
// one per line, exactly as the window's log gets them; the progress bar is drawn on standard
// error, and only when that is a terminal, so that redirected output stays clean.
class Console : public OperatorLog, public Progress {
 public:
  explicit Console(bool draw_progress) : draw_progress_(draw_progress) {}

  void Add(const QString& line) override;
  // Where the window shows its closing message.
  void Completed();
  // A line for the operator beside the log: on standard error.
  void Summary(const QString& line);
  // Removes the bar, so that what follows on the terminal starts on a clean line.
  void ClearProgress();

  void SetMaximum(int maximum) override;
  void SetPosition(int position) override;
  void Step() override;

 private:
  static constexpr int kRedrawMs = 100;
  static constexpr int kBarWidth = 40;

  void PrintLine(const QString& line);
  void Draw(bool force);

  bool draw_progress_;
  bool bar_shown_ = false;
  int maximum_ = 100;
  int position_ = 0;
  QElapsedTimer since_draw_;
};

}  // namespace seaimport
