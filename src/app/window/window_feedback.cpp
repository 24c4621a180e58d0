/*
 * Shows a conversion on the window's widgets. MemoLog appends each log line to the memo.
 * BarProgress sets the bar's range and value, and builds the bar's text from two parts: the
 * RateMeter's text, renewed at most every kTextIntervalMs unless forced, and the notice that
 * Silence sets.
 */
#include "app/window/window_feedback.h"

#include <QPlainTextEdit>
#include <QProgressBar>

#include "db/server_heartbeat.h"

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
  // Forced once the last step is reached, so the final rate shows even inside the interval.
  ShowRate(bar_.value() >= bar_.maximum());
}

void BarProgress::Silence(int seconds) {
  if (seconds == silent_seconds_) return;
  silent_seconds_ = seconds;
  ShowText();
}

void BarProgress::ShowRate(bool force) {
  if (!force && since_text_.isValid() && since_text_.elapsed() < kTextIntervalMs) return;
  since_text_.restart();
  meter_.Update(bar_.value(), clock_.elapsed());
  rate_text_ = meter_.Text();
  ShowText();
}

void BarProgress::ShowText() {
  QString text = rate_text_;
  if (silent_seconds_ > 0) {
    if (!text.isEmpty()) text += QStringLiteral("  ");
    text += ServerHeartbeat::NoticeText(silent_seconds_);
  }
  // Each '%' is doubled, so that no '%' in the rate or the notice is taken for one of the bar's
  // placeholders.
  bar_.setFormat(text.replace(QLatin1Char('%'), QStringLiteral("%%")));
}

}  // namespace seaimport
