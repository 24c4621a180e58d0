#include "app/window/window_feedback.h"

#include <QPlainTextEdit>
#include <QProgressBar>

namespace seaimport {

void MemoLog::Add(const QString& line) { memo_.appendPlainText(line); }

BarProgress::BarProgress(QProgressBar& bar) : bar_(bar) { clock_.start(); }

void BarProgress::SetMaximum(int maximum) {
  // A range of 0..0 would draw Qt's busy indicator; a loop without rows leaves an empty bar.
  bar_.setRange(0, maximum > 0 ? maximum : 1);
  meter_.Start(maximum, clock_.elapsed());
  ShowRate(true);
}

void BarProgress::SetPosition(int position) {
  bar_.setValue(position);
  ShowRate(true);
}

void BarProgress::Step() {
  bar_.setValue(bar_.value() + 1);
  ShowRate(bar_.value() >= bar_.maximum());
}

void BarProgress::ShowRate(bool force) {
  if (!force && since_text_.isValid() && since_text_.elapsed() < kTextIntervalMs) return;
  since_text_.restart();
  meter_.Update(bar_.value(), clock_.elapsed());
  QString text = meter_.Text();
  bar_.setFormat(text.replace(QLatin1Char('%'), QStringLiteral("%%")));
}

}  // namespace seaimport
