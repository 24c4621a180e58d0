#pragma once

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace seaimport::bench {

// Stands between this program and a database server as a network would: listens on 127.0.0.1 on a
// free port and forwards each connection to the server, every chunk delivered half a round trip
// after it arrived, in each direction. A request and its answer so cost one round trip more, and
// chunks in flight overlap instead of queueing behind each other's delays. Stops when destroyed,
// or by itself after `limit_seconds`, so that a stuck run cannot keep it alive.
class LatencyProxy {
 public:
  LatencyProxy(const QString& host, int port, double round_trip_ms, int limit_seconds);
  ~LatencyProxy();
  LatencyProxy(const LatencyProxy&) = delete;
  LatencyProxy& operator=(const LatencyProxy&) = delete;

  int port() const { return port_; }
  // The times a client spoke again after its server had answered: the round trips on the wire,
  // whatever the program counted.
  qint64 turns() const { return turns_.load(); }

 private:
  class Link;

  void Accept(int limit_seconds);
  void ShutDownLinks();

  QString host_;
  int server_port_;
  int half_trip_us_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<qint64> turns_{0};
  std::mutex links_mutex_;
  std::vector<std::unique_ptr<Link>> links_;
  std::thread acceptor_;
};

}  // namespace seaimport::bench
