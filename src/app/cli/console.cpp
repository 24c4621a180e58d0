#include "app/cli/console.h"

#include <cstdio>

namespace seaimport {

void Console::Add(const QString& line) { PrintLine(line); }

void Console::Completed() {
  ClearProgress();
  PrintLine(QStringLiteral("导入完成！"));
}

void Console::Summary(const QString& line) {
  ClearProgress();
  std::fputs((QStringLiteral("seaimport-cli: ") + line + '\n').toUtf8().constData(), stderr);
  std::fflush(stderr);
}

void Console::PrintLine(const QString& line) {
  const bool had_bar = bar_shown_;
  ClearProgress();
  const QByteArray bytes = line.toUtf8() + '\n';
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
  std::fflush(stdout);
  if (had_bar) Draw(true);  // the bar stays below the latest line
}

void Console::SetMaximum(int maximum) {
  maximum_ = maximum;
  position_ = 0;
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
  const QByteArray bar = "\r[" + QByteArray(filled, '#') + QByteArray(kBarWidth - filled, '.') +
                         "] " + QByteArray::number(position_) + '/' + QByteArray::number(maximum_) +
                         ' ';
  std::fputs(bar.constData(), stderr);
  std::fflush(stderr);
  bar_shown_ = true;
}

void Console::ClearProgress() {
  if (!bar_shown_) return;
  // Wide enough for the bar and two ten-digit counts.
  std::fputs(("\r" + QByteArray(kBarWidth + 26, ' ') + '\r').constData(), stderr);
  std::fflush(stderr);
  bar_shown_ = false;
}

}  // namespace seaimport
