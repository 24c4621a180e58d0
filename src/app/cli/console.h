#pragma once

#include <QElapsedTimer>
#include <QString>
#include <mutex>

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
  // On standard error: standard output is the operator log.
  void Warn(const QString& line) override { Note(line); }
  // Where the window shows its closing message.
  void Completed();
  // A note for the operator beside the log: standard error, under the bar.
  void Note(const QString& text);
  // Removes the bar, so that what follows on the terminal starts on a clean line.
  void ClearProgress();

  void SetMaximum(int maximum) override;
  void SetPosition(int position) override;
  void Step() override;

  // From a watching thread while the run waits on a server: how long nothing has come back (0:
  // the server answers again). The bar says so on a terminal; otherwise a line on standard error
  // says so now and then.
  void Silence(int seconds);

 private:
  static constexpr int kRedrawMs = 100;
  static constexpr int kBarWidth = 40;

  void PrintLine(const QString& line);
  void Draw(bool force);

  // The watching thread writes too; the same thread may come back in (a line clears the bar).
  std::recursive_mutex mutex_;
  bool draw_progress_;
  int silent_seconds_ = 0;
  int silence_reported_ = 0;  // seconds, on the last line written without a terminal
  qsizetype bar_length_ = 0;  // of the bar on the terminal; 0 when none is shown
  int maximum_ = 100;
  int position_ = 0;
  QElapsedTimer since_draw_;
  QElapsedTimer clock_;
  RateMeter meter_;
};

}  // namespace seaimport
