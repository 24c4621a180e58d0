#include "app/cli/console.h"

#include <algorithm>
#include <cstdio>

namespace seaimport {

void Console::Add(const QString& line) { PrintLine(line); }

void Console::Completed() {
  ClearProgress();
  PrintLine(QStringLiteral("导入完成！"));
}

void Console::Note(const QString& text) {
  ClearProgress();
  std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stderr);
  std::fflush(stderr);
}

void Console::PrintLine(const QString& line) {
  const bool had_bar = bar_length_ > 0;
  ClearProgress();
  const QByteArray bytes = line.toUtf8() + '\n';
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
  std::fflush(stdout);
  if (had_bar) Draw(true);  // the bar stays below the latest line
}

void Console::SetMaximum(int maximum) {
  maximum_ = maximum;
  position_ = 0;
  meter_.Start(maximum, clock_.elapsed());
  Draw(true);
}

void Console::SetPosition(int position) {
  position_ = position;
  Draw(false);
}

void Console::Step() {
  ++position_;
  Draw(position_ >= maximum_);
}

void Console::Draw(bool force) {
  if (!draw_progress_) return;
  if (!force && since_draw_.isValid() && since_draw_.elapsed() < kRedrawMs) return;
  since_draw_.restart();
  const int filled =
      maximum_ > 0 ? int(qint64(kBarWidth) * qBound(0, position_, maximum_) / maximum_) : 0;
  meter_.Update(position_, clock_.elapsed());
  const QByteArray bar = '[' + QByteArray(filled, '#') + QByteArray(kBarWidth - filled, '.') +
                         "] " + meter_.Text().toUtf8() + ' ';
  // Padded over the end of a longer bar drawn before.
  const QByteArray padding(std::max<qsizetype>(0, bar_length_ - bar.size()), ' ');
  std::fputs(("\r" + bar + padding).constData(), stderr);
  std::fflush(stderr);
  bar_length_ = bar.size() + padding.size();
}

void Console::ClearProgress() {
  if (bar_length_ == 0) return;
  std::fputs(("\r" + QByteArray(bar_length_, ' ') + '\r').constData(), stderr);
  std::fflush(stderr);
  bar_length_ = 0;
}

}  // namespace seaimport
