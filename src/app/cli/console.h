#pragma once

#include <QElapsedTimer>
#include <QString>

#include "workspace/operator_log.h"
#include "workspace/rate_meter.h"

namespace seaimport {

// The command-line tool's operator log and progress: log lines go to standard output in UTF-8,
// one per line, exactly as the window's log gets them; the progress bar, with the position, the
// live rate and the time left, is drawn on standard error, and only when that is a terminal, so
// that redirected output stays clean.
class Console : public OperatorLog, public Progress {
 public:
  explicit Console(bool draw_progress) : draw_progress_(draw_progress) { clock_.start(); }

  void Add(const QString& line) override;
  // Where the window shows its closing message.
  void Completed();
  // A note for the operator beside the log: standard error, under the bar.
  void Note(const QString& text);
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
  qsizetype bar_length_ = 0;  // of the bar on the terminal; 0 when none is shown
  int maximum_ = 100;
  int position_ = 0;
  QElapsedTimer since_draw_;
  QElapsedTimer clock_;
  RateMeter meter_;
};

}  // namespace seaimport
