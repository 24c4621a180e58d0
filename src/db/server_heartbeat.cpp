#include "db/server_heartbeat.h"

#include <atomic>
#include <chrono>

namespace seaimport {
namespace {

qint64 NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Read by a watching thread while the conversion's thread waits in a driver call.
std::atomic<qint64> last_beat_ms{NowMs()};

}  // namespace

void ServerHeartbeat::Beat() { last_beat_ms.store(NowMs(), std::memory_order_relaxed); }

qint64 ServerHeartbeat::SilentForMs() {
  return NowMs() - last_beat_ms.load(std::memory_order_relaxed);
}

int ServerHeartbeat::NoticeSeconds(int threshold_seconds) {
  const int silent = int(SilentForMs() / 1000);
  return silent >= threshold_seconds ? silent : 0;
}

QString ServerHeartbeat::NoticeText(int seconds) {
  return QStringLiteral("no answer from the database for %1 s, still waiting").arg(seconds);
}

}  // namespace seaimport
