#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform::testing {

// Holds server handlers until the test opens it. Handlers share it through a shared_ptr, so it
// outlives the test body for as long as a server thread may still be inside wait().
class Gate {
 public:
  // Server thread: notes the arrival, then waits until the gate opens. The wait is bounded so
  // that a failing test cannot leave the server unable to stop.
  void wait() {
    std::unique_lock lock(mutex_);
    arrived_ = true;
    changed_.notify_all();
    changed_.wait_for(lock, std::chrono::seconds(30), [this] { return open_; });
  }

  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

  bool arrived() const {
    std::lock_guard lock(mutex_);
    return arrived_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool arrived_ = false;
  bool open_ = false;
};

}  // namespace platform::testing
