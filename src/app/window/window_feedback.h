#pragma once

#include <QElapsedTimer>

#include "workspace/operator_log.h"
#include "workspace/rate_meter.h"

class QPlainTextEdit;
class QProgressBar;

namespace seaimport {

// The operator log on Memo1.
class MemoLog : public OperatorLog {
 public:
  explicit MemoLog(QPlainTextEdit& memo) : memo_(memo) {}
  void Add(const QString& line) override;

 private:
  QPlainTextEdit& memo_;
};

// The progress of a conversion on ProgressBar1, whose text shows the position, the live rate and
// the time left, and how long the database has kept silent once that is worth saying.
class BarProgress : public Progress {
 public:
  // The text changes at most this often: a number that changes faster cannot be read.
  static constexpr int kTextIntervalMs = 250;

  explicit BarProgress(QProgressBar& bar);
  void SetMaximum(int maximum) override;
  void SetPosition(int position) override;
  void Step() override;
  // Seconds without an answer from the database; 0 once it answers again.
  void Silence(int seconds);

 private:
  void ShowRate(bool force);
  void ShowText();

  QProgressBar& bar_;
  QElapsedTimer clock_;
  QElapsedTimer since_text_;
  RateMeter meter_;
  QString rate_text_;  // empty until a loop starts
  int silent_seconds_ = 0;
};

}  // namespace seaimport
