/*
 * Drives the window's silence display: while started, a one-second timer passes the heartbeat's
 * silent seconds to the bar, and Stop clears the display with 0.
 */
#include "app/window/silence_notice.h"

#include "app/window/window_feedback.h"
#include "db/server_heartbeat.h"

namespace seaimport {

SilenceNotice::SilenceNotice(BarProgress& progress) : progress_(progress) {
  timer_.setInterval(1000);
  // The timer is the connection's context object, so Check runs on the timer's thread and the
  // connection ends with the timer.
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Check(); });
}

void SilenceNotice::Start() {
  ServerHeartbeat::Beat();  // the time before the work is not silence
  timer_.start();
}

void SilenceNotice::Stop() {
  timer_.stop();
  // Clears any silence still shown, since the timer makes no further checks once stopped.
  progress_.Silence(0);
}

void SilenceNotice::Check() {
  progress_.Silence(ServerHeartbeat::NoticeSeconds(threshold_seconds_));
}

}  // namespace seaimport
