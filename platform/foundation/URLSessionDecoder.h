#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// The threads on which URLSession decodes large replies, away from the thread that drives the
// transfers: a long decode then holds up its own request and nobody else's. A task starts at once
// on an idle thread, or on a new one while there are fewer than kMaxThreads; only beyond that does
// it wait for a thread to come free. Threads are made on first need and kept until destruction.
class URLSessionDecoder {
 public:
  using Task = std::function<void()>;

  // Several large replies at once are rare; this many keeps them apart without letting a burst
  // of them multiply threads.
  static constexpr std::size_t kMaxThreads = 4;

  URLSessionDecoder() = default;
  // Asks the tasks running to stop (stopRequested), waits for them, then joins the threads.
  // Tasks still queued are dropped, never run: the session goes only when the process ends, and
  // a queue of large pictures would otherwise hold the exit for as long as they all take.
  ~URLSessionDecoder();
  URLSessionDecoder(const URLSessionDecoder&) = delete;
  URLSessionDecoder& operator=(const URLSessionDecoder&) = delete;

  // Any thread. The task runs exactly once: on a decoder thread, or at once on the caller's
  // thread when no thread can be made.
  void run(Task task);

  // Returns once no task is queued or running.
  void waitUntilIdle();

  // True on a decoder thread once its decoder is going away: a long decode (a large picture)
  // checks it now and then and gives up, so that it does not hold the process's exit. False on
  // any other thread.
  static bool stopRequested();

 private:
  // Under the lock. Returns false, leaving the task with the caller, when no thread can take it.
  bool queue(Task& task);
  void serve();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Task> tasks_;
  std::vector<std::thread> threads_;
  std::size_t waiting_ = 0;
  std::size_t running_ = 0;
  bool stopping_ = false;
  std::atomic<bool> stopRequested_{false};
};

}  // namespace platform
