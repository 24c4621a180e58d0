#include "latency_proxy.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>

#include "db/database_error.h"

namespace seaimport::bench {
namespace {

using Clock = std::chrono::steady_clock;

void NoDelay(int socket) {
  const int on = 1;
  setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

int ConnectTo(const QString& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints,
                  &found) != 0) {
    return -1;
  }
  int connected = -1;
  for (addrinfo* address = found; address != nullptr && connected < 0; address = address->ai_next) {
    connected = socket(address->ai_family, address->ai_socktype, address->ai_protocol);
    if (connected >= 0 && connect(connected, address->ai_addr, address->ai_addrlen) != 0) {
      close(connected);
      connected = -1;
    }
  }
  freeaddrinfo(found);
  return connected;
}

// One direction of a link, in one thread. Each chunk is due its delay after it arrived, and the
// chunks go out in their order, each at its time: a chunk waits for its own delay only, never for
// the delays of the chunks before it. One thread that both reads and delivers wakes once for an
// arrival and once for a delivery, where a reader handing chunks to a writer would add a wake-up.
class Direction {
 public:
  Direction(int from, int to, std::chrono::microseconds delay, std::function<void()> on_chunk)
      : from_(from), to_(to), delay_(delay), on_chunk_(std::move(on_chunk)) {
    thread_ = std::thread(&Direction::Forward, this);
  }
  ~Direction() { thread_.join(); }
  Direction(const Direction&) = delete;
  Direction& operator=(const Direction&) = delete;

 private:
  struct Chunk {
    Clock::time_point due;
    std::string bytes;
  };

  void Forward() {
    // The default slack of 50 µs would be a fifth of the shortest half round trip measured.
    prctl(PR_SET_TIMERSLACK, 1000UL);
    std::deque<Chunk> chunks;
    std::string buffer(64 * 1024, '\0');
    bool reading = true;
    while (reading || !chunks.empty()) {
      const Clock::time_point now = Clock::now();
      if (!chunks.empty() && chunks.front().due <= now) {
        if (!Deliver(chunks.front().bytes)) return;
        chunks.pop_front();
        continue;
      }
      if (!reading) {
        std::this_thread::sleep_until(chunks.front().due);
        continue;
      }
      timespec wait{};
      if (!chunks.empty()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::nanoseconds>(chunks.front().due - now);
        wait.tv_sec = time_t(left.count() / 1000000000);
        wait.tv_nsec = long(left.count() % 1000000000);
      }
      pollfd readable{from_, POLLIN, 0};
      if (ppoll(&readable, 1, chunks.empty() ? nullptr : &wait, nullptr) <= 0) continue;
      const ssize_t got = recv(from_, buffer.data(), buffer.size(), 0);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        reading = false;
        continue;
      }
      on_chunk_();
      chunks.push_back({Clock::now() + delay_, buffer.substr(0, size_t(got))});
    }
    shutdown(to_, SHUT_WR);
  }

  // False when the receiver is gone; the sender then learns it from its own side.
  bool Deliver(const std::string& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
      const ssize_t wrote = send(to_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) {
        shutdown(from_, SHUT_RDWR);
        return false;
      }
      sent += size_t(wrote);
    }
    return true;
  }

  int from_;
  int to_;
  std::chrono::microseconds delay_;
  std::function<void()> on_chunk_;
  std::thread thread_;
};

}  // namespace

// A client's connection and the proxy's own connection to the server, forwarded both ways.
class LatencyProxy::Link {
 public:
  Link(int client, int server, std::chrono::microseconds delay, std::atomic<qint64>& turns)
      : client_(client), server_(server) {
    up_ = std::make_unique<Direction>(client, server, delay, [this, &turns] {
      if (server_spoke_last_.exchange(false)) ++turns;
    });
    down_ = std::make_unique<Direction>(server, client, delay,
                                        [this] { server_spoke_last_.store(true); });
  }
  ~Link() {
    ShutDown();
    up_.reset();
    down_.reset();
    close(client_);
    close(server_);
  }
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  void ShutDown() {
    shutdown(client_, SHUT_RDWR);
    shutdown(server_, SHUT_RDWR);
  }

 private:
  int client_;
  int server_;
  std::atomic<bool> server_spoke_last_{true};  // the client's first words are a turn too
  std::unique_ptr<Direction> up_;
  std::unique_ptr<Direction> down_;
};

LatencyProxy::LatencyProxy(const QString& host, int port, double round_trip_ms, int limit_seconds)
    : host_(host), server_port_(port), half_trip_us_(int(std::lround(round_trip_ms * 500))) {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(listener_, 16) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (listener_ >= 0) close(listener_);
    throw DatabaseError(QStringLiteral("The latency proxy cannot listen on 127.0.0.1"));
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread(&LatencyProxy::Accept, this, limit_seconds);
}

LatencyProxy::~LatencyProxy() {
  stopping_.store(true);
  acceptor_.join();
  ShutDownLinks();
  const std::lock_guard lock(links_mutex_);
  links_.clear();
}

void LatencyProxy::Accept(int limit_seconds) {
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(limit_seconds);
  while (!stopping_.load()) {
    if (Clock::now() >= deadline) {
      std::fprintf(stderr, "bench: the latency proxy stopped after its limit of %d s\n",
                   limit_seconds);
      ShutDownLinks();
      break;
    }
    pollfd waiting{listener_, POLLIN, 0};
    if (poll(&waiting, 1, 100) <= 0) continue;
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    const int server = ConnectTo(host_, server_port_);
    if (server < 0) {
      close(client);
      continue;
    }
    NoDelay(client);
    NoDelay(server);
    const std::lock_guard lock(links_mutex_);
    links_.push_back(
        std::make_unique<Link>(client, server, std::chrono::microseconds(half_trip_us_), turns_));
  }
  // Later clients are refused rather than left waiting.
  close(listener_);
}

void LatencyProxy::ShutDownLinks() {
  const std::lock_guard lock(links_mutex_);
  for (const std::unique_ptr<Link>& link : links_) link->ShutDown();
}

}  // namespace seaimport::bench
