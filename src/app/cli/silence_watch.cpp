/*
 * Runs a background thread that, every 250 ms until the destructor stops it, asks the heartbeat
 * how long the database has been silent past the threshold and passes that to the console.
 */
#include "app/cli/silence_watch.h"

#include <chrono>

#include "app/cli/console.h"
#include "db/server_heartbeat.h"

namespace seaimport {

SilenceWatch::SilenceWatch(Console& console, int threshold_seconds)
    : console_(console), threshold_seconds_(threshold_seconds) {
  ServerHeartbeat::Beat();  // the time before the run is not silence
  thread_ = std::thread([this] { Watch(); });
}

SilenceWatch::~SilenceWatch() {
  {
    const std::lock_guard lock(mutex_);
    // Set under the mutex so the wait's predicate sees it; notify then wakes the thread at once
    // instead of after up to 250 ms.
    stopping_ = true;
  }
  stop_requested_.notify_all();
  thread_.join();
}

void SilenceWatch::Watch() {
  bool reported = false;
  std::unique_lock lock(mutex_);
  while (!stop_requested_.wait_for(lock, std::chrono::milliseconds(250),
                                   [this] { return stopping_; })) {
    const int silent = ServerHeartbeat::NoticeSeconds(threshold_seconds_);
    // After a reported silence, one more call with 0 lets the console say the database answered;
    // the watch then stays quiet until the next silence.
    if (silent > 0 || reported) {
      console_.Silence(silent);
      reported = silent > 0;
    }
  }
}

}  // namespace seaimport
