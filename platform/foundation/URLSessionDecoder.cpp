#include "platform/foundation/URLSessionDecoder.h"

#include <system_error>

#include "platform/foundation/Log.h"

namespace platform {

namespace {

// The stop request of the decoder that owns this thread; none on other threads.
thread_local const std::atomic<bool>* threadStopRequest = nullptr;

}  // namespace

URLSessionDecoder::~URLSessionDecoder() {
  std::deque<Task> dropped;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    stopRequested_ = true;
    dropped.swap(tasks_);
  }
  wake_.notify_all();
  // What they captured (whole reply bodies, completions) goes at once, outside the lock.
  dropped.clear();
  for (auto& thread : threads_) {
    thread.join();
  }
}

void URLSessionDecoder::run(Task task) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_ && queue(task)) {
      return;
    }
  }
  // Nobody would ever take it: decode it here rather than lose the reply.
  task();
}

bool URLSessionDecoder::queue(Task& task) {
  // Threads already waiting take the queued tasks in turn; a task beyond them gets a thread of its
  // own, so that it does not wait behind another one's decode.
  if (tasks_.size() >= waiting_ && threads_.size() < kMaxThreads) {
    try {
      threads_.emplace_back([this] { serve(); });
    } catch (const std::system_error&) {
      Log::write("URLSession: no thread for decoding a reply");
      if (threads_.empty()) {
        return false;
      }
    }
  }
  tasks_.push_back(std::move(task));
  wake_.notify_one();
  return true;
}

void URLSessionDecoder::waitUntilIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return tasks_.empty() && running_ == 0; });
}

bool URLSessionDecoder::stopRequested() {
  return threadStopRequest != nullptr && threadStopRequest->load(std::memory_order_relaxed);
}

void URLSessionDecoder::serve() {
  threadStopRequest = &stopRequested_;
  std::unique_lock lock(mutex_);
  for (;;) {
    ++waiting_;
    wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    --waiting_;
    if (stopping_) {
      return;
    }
    Task task = std::move(tasks_.front());
    tasks_.pop_front();
    ++running_;
    lock.unlock();
    task();
    // What the task captured (a whole reply body) is freed before the lock is taken again.
    task = nullptr;
    lock.lock();
    --running_;
    if (tasks_.empty() && running_ == 0) {
      idle_.notify_all();
    }
  }
}

}  // namespace platform
