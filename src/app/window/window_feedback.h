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
// the time left.
class BarProgress : public Progress {
 public:
  // The text changes at most this often: a number that changes faster cannot be read.
  static constexpr int kTextIntervalMs = 250;

  explicit BarProgress(QProgressBar& bar);
  void SetMaximum(int maximum) override;
  void SetPosition(int position) override;
  void Step() override;

 private:
  void ShowRate(bool force);

  QProgressBar& bar_;
  QElapsedTimer clock_;
  QElapsedTimer since_text_;
  RateMeter meter_;
};

}  // namespace seaimport
