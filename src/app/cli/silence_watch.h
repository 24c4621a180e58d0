#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace seaimport {

class Console;

// Watches, from a thread of its own, for a database that stops answering: while the run's thread
// waits in a driver call it cannot say anything itself. After `threshold_seconds` without an
// answer the console says so, every second, until an answer comes.
class SilenceWatch {
 public:
  SilenceWatch(Console& console, int threshold_seconds);
  ~SilenceWatch();
  SilenceWatch(const SilenceWatch&) = delete;
  SilenceWatch& operator=(const SilenceWatch&) = delete;

 private:
  void Watch();

  Console& console_;
  const int threshold_seconds_;
  std::mutex mutex_;
  std::condition_variable stop_requested_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace seaimport
