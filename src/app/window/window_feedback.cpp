#include "app/window/window_feedback.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QProgressBar>

namespace seaimport {

void EventPump::Pump(bool force) {
  if (!force && since_.isValid() && since_.elapsed() < kIntervalMs) return;
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  since_.restart();
}

void MemoLog::Add(const QString& line) {
  memo_.appendPlainText(line);
  pump_.Pump(false);
}

void BarProgress::SetMaximum(int maximum) {
  // A range of 0..0 would draw Qt's busy indicator; a loop without rows leaves an empty bar.
  bar_.setRange(0, maximum > 0 ? maximum : 1);
  pump_.Pump(false);
}

void BarProgress::SetPosition(int position) {
  bar_.setValue(position);
  pump_.Pump(false);
}

void BarProgress::Step() {
  bar_.setValue(bar_.value() + 1);
  pump_.Pump(false);
}

}  // namespace seaimport
