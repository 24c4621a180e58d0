#pragma once

#include <QElapsedTimer>

#include "workspace/operator_log.h"
#include "workspace/rate_meter.h"

class QPlainTextEdit;
class QProgressBar;

namespace seaimport {

// Lets the window repaint while a conversion runs on its thread. Conversions run on the GUI
// thread, as they always have: the datasets and connections they use belong to this thread, and
// the window must take no other input until the handler ends. To keep the log and the bar
// visibly moving, the log and progress callbacks process pending events except user input
// ("painting without input"); input that arrives meanwhile is dropped by the window when the run
// ends. A repaint costs about a millisecond and a shipment run can log tens of thousands of
// lines, so log lines too pump at most every kIntervalMs: pumping after every line made a
// 3000-shipment run 50% slower, and the eye cannot tell 50 ms apart. The end of a run shows all.
class EventPump {
 public:
  static constexpr int kIntervalMs = 50;

  // Processes pending events except user input when forced or when kIntervalMs have passed.
  void Pump(bool force);

 private:
  QElapsedTimer since_;
};

// The operator log on Memo1.
class MemoLog : public OperatorLog {
 public:
  MemoLog(QPlainTextEdit& memo, EventPump& pump) : memo_(memo), pump_(pump) {}
  void Add(const QString& line) override;

 private:
  QPlainTextEdit& memo_;
  EventPump& pump_;
};

// The progress of a conversion on ProgressBar1, whose text shows the position, the live rate and
// the time left.
class BarProgress : public Progress {
 public:
  // The text changes at most this often: a number that changes faster cannot be read.
  static constexpr int kTextIntervalMs = 250;

  BarProgress(QProgressBar& bar, EventPump& pump);
  void SetMaximum(int maximum) override;
  void SetPosition(int position) override;
  void Step() override;

 private:
  void ShowRate(bool force);

  QProgressBar& bar_;
  EventPump& pump_;
  QElapsedTimer clock_;
  QElapsedTimer since_text_;
  RateMeter meter_;
};

}  // namespace seaimport
