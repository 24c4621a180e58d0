/*
 * Implements the command-line console. Log lines go to standard output. A single progress line on
 * standard error is redrawn in place after a carriage return. bar_length_ records how many
 * characters that line last covered, so printing a log line can blank the bar, write the line and
 * draw the bar again beneath it. Without a bar, database silence is reported as separate notes.
 */
#include "app/cli/console.h"

#include <algorithm>
#include <cstdio>

#include "db/server_heartbeat.h"

namespace seaimport {
namespace {

// Used only when no bar is drawn: a silence that goes on is noted again each time it has grown by
// this many seconds.
constexpr int kSilenceLineEverySeconds = 60;

}  // namespace

void Console::Add(const QString& line) {
  const std::lock_guard lock(mutex_);
  PrintLine(line);
}

void Console::Completed() {
  const std::lock_guard lock(mutex_);
  ClearProgress();
  PrintLine(QStringLiteral("导入完成！"));
}

void Console::Note(const QString& text) {
  const std::lock_guard lock(mutex_);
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
  const std::lock_guard lock(mutex_);
  maximum_ = maximum;
  // A new maximum starts a new run, so the position goes back to 0 and the rate meter restarts
  // from now.
  position_ = 0;
  meter_.Start(maximum, clock_.elapsed());
  Draw(true);
}

void Console::SetPosition(int position) {
  const std::lock_guard lock(mutex_);
  position_ = position;
  Draw(false);
}

void Console::Step() {
  const std::lock_guard lock(mutex_);
  ++position_;
  // Reaching the maximum forces a draw, so the full bar shows even when the last step falls inside
  // the redraw interval.
  Draw(position_ >= maximum_);
}

void Console::Draw(bool force) {
  if (!draw_progress_) return;
  // Unforced draws within kRedrawMs of the last one are skipped; the first draw always passes
  // because since_draw_ has not been started yet.
  if (!force && since_draw_.isValid() && since_draw_.elapsed() < kRedrawMs) return;
  since_draw_.restart();
  // Example: position 25 of 100 gives 40 * 25 / 100 = 10 '#' and 30 '.'; the position is clamped
  // to 0..maximum and widened before multiplying, and a maximum of 0 draws an empty bar.
  const int filled =
      maximum_ > 0 ? int(qint64(kBarWidth) * qBound(0, position_, maximum_) / maximum_) : 0;
  meter_.Update(position_, clock_.elapsed());
  QByteArray bar = '[' + QByteArray(filled, '#') + QByteArray(kBarWidth - filled, '.') + "] " +
                   meter_.Text().toUtf8() + ' ';
  if (silent_seconds_ > 0) bar += ServerHeartbeat::NoticeText(silent_seconds_).toUtf8() + ' ';
  // Padded over the end of a longer bar drawn before.
  const QByteArray padding(std::max<qsizetype>(0, bar_length_ - bar.size()), ' ');
  std::fputs(("\r" + bar + padding).constData(), stderr);
  std::fflush(stderr);
  bar_length_ = bar.size() + padding.size();
}

void Console::Silence(int seconds) {
  const std::lock_guard lock(mutex_);
  const int was = silent_seconds_;
  silent_seconds_ = seconds;
  if (draw_progress_) {
    if (seconds != was) Draw(true);
    return;
  }
  // Example: a first report at 10 s prints a note and records 10; later calls stay quiet until the
  // count reaches 70, then 130.
  if (seconds > 0 && (was == 0 || seconds - silence_reported_ >= kSilenceLineEverySeconds)) {
    Note(QStringLiteral("seaimport-cli: ") + ServerHeartbeat::NoticeText(seconds));
    silence_reported_ = seconds;
  } else if (seconds == 0 && was > 0) {
    Note(QStringLiteral("seaimport-cli: the database answered again after %1 s").arg(was));
  }
}

void Console::ClearProgress() {
  const std::lock_guard lock(mutex_);
  if (bar_length_ == 0) return;
  std::fputs(("\r" + QByteArray(bar_length_, ' ') + '\r').constData(), stderr);
  std::fflush(stderr);
  bar_length_ = 0;
}

}  // namespace seaimport
