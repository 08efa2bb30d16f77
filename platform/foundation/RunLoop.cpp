#include "platform/foundation/RunLoop.h"

#include <vector>

#include <algorithm>

namespace platform {

RunLoop& RunLoop::main() {
  static RunLoop loop;
  return loop;
}

RunLoop::RunLoop() : origin_(std::chrono::steady_clock::now()) {}

void RunLoop::post(Task task) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
  }
  wake_.notify_all();
}

RunLoop::TimerId RunLoop::schedule(double seconds, Task task) {
  std::lock_guard lock(mutex_);
  const double nowValue =
      manual_ ? manualNow_
              : std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
  const TimerId id = nextTimerId_++;
  const double due = nowValue + std::max(0.0, seconds);
  timers_.emplace(due, Timer{due, id, std::move(task)});
  return id;
}

void RunLoop::cancel(TimerId id) {
  // The task is destroyed outside the lock: what it captured may cancel or schedule in turn.
  Task doomed;
  {
    std::lock_guard lock(mutex_);
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (it->second.id == id) {
        doomed = std::move(it->second.task);
        timers_.erase(it);
        break;
      }
    }
  }
}

double RunLoop::now() const {
  std::lock_guard lock(mutex_);
  if (manual_) {
    return manualNow_;
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

void RunLoop::useManualClock(double start) {
  std::lock_guard lock(mutex_);
  manual_ = true;
  manualNow_ = start;
}

void RunLoop::useSteadyClock() {
  std::lock_guard lock(mutex_);
  manual_ = false;
}

bool RunLoop::isManualClock() const {
  std::lock_guard lock(mutex_);
  return manual_;
}

std::size_t RunLoop::runQueued() {
  std::deque<Task> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
  }
  const std::size_t count = batch.size();
  while (!batch.empty()) {
    Task task = std::move(batch.front());
    batch.pop_front();
    try {
      task();
    } catch (...) {
      // Tasks behind a throwing one keep their place at the head of the queue.
      std::lock_guard lock(mutex_);
      for (auto it = batch.rbegin(); it != batch.rend(); ++it) {
        queue_.push_front(std::move(*it));
      }
      throw;
    }
  }
  return count;
}

bool RunLoop::fireNextDueTimer(double limit) {
  Task task;
  {
    std::lock_guard lock(mutex_);
    if (timers_.empty() || timers_.begin()->first > limit) {
      return false;
    }
    auto node = timers_.extract(timers_.begin());
    if (manual_) {
      manualNow_ = std::max(manualNow_, node.mapped().due);
    }
    task = std::move(node.mapped().task);
  }
  task();
  return true;
}

std::size_t RunLoop::runOnce() {
  std::size_t ran = runQueued();
  const double limit = now();
  // Only timers due now; timers they schedule for "now" wait for the next frame.
  std::size_t due = 0;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [when, timer] : timers_) {
      if (when > limit) {
        break;
      }
      ++due;
    }
  }
  for (std::size_t i = 0; i < due && fireNextDueTimer(limit); ++i) {
    ++ran;
  }
  endTurn();
  return ran;
}

void RunLoop::runUntilIdle() {
  for (;;) {
    const bool ranTasks = runQueued() > 0;
    const bool firedTimer = fireNextDueTimer(now());
    if (ranTasks || firedTimer) {
      continue;
    }
    // What the observers do (a layout) may queue work of its own; idle means none is left.
    endTurn();
    if (!hasDueWork()) {
      return;
    }
  }
}

bool RunLoop::hasDueWork() {
  const double limit = now();
  std::lock_guard lock(mutex_);
  return !queue_.empty() || (!timers_.empty() && timers_.begin()->first <= limit);
}

RunLoop::ObserverId RunLoop::addTurnObserver(Task observer) {
  std::lock_guard lock(mutex_);
  const ObserverId id = nextObserverId_++;
  turnObservers_.emplace(id, std::make_shared<const Task>(std::move(observer)));
  return id;
}

void RunLoop::removeTurnObserver(ObserverId id) {
  // Destroyed outside the lock: its captures may reach the loop.
  std::shared_ptr<const Task> doomed;
  {
    std::lock_guard lock(mutex_);
    if (const auto found = turnObservers_.find(id); found != turnObservers_.end()) {
      doomed = std::move(found->second);
      turnObservers_.erase(found);
    }
  }
}

void RunLoop::endTurn() {
  // The ids at the start of the turn, each looked up again before it runs: an observer may add
  // observers (they run from the next turn) or remove others, which then must not run.
  std::vector<ObserverId> ids;
  {
    std::lock_guard lock(mutex_);
    ids.reserve(turnObservers_.size());
    for (const auto& entry : turnObservers_) {
      ids.push_back(entry.first);
    }
  }
  for (const ObserverId id : ids) {
    std::shared_ptr<const Task> observer;
    {
      std::lock_guard lock(mutex_);
      const auto found = turnObservers_.find(id);
      if (found == turnObservers_.end()) {
        continue;
      }
      observer = found->second;
    }
    (*observer)();
  }
}

void RunLoop::advance(double seconds) {
  double target = 0.0;
  bool manual = false;
  {
    std::lock_guard lock(mutex_);
    manual = manual_;
    target = manualNow_ + seconds;
  }
  if (!manual) {
    // Real time can't be moved; run what is due now.
    runUntilIdle();
    return;
  }
  runUntilIdle();
  while (fireNextDueTimer(target)) {
    runUntilIdle();
  }
  {
    std::lock_guard lock(mutex_);
    if (manual_) {
      manualNow_ = std::max(manualNow_, target);
    }
  }
  runUntilIdle();
}

bool RunLoop::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(timeoutSeconds));
  for (;;) {
    runUntilIdle();
    if (done()) {
      return true;
    }
    if (Clock::now() >= deadline) {
      return false;
    }
    // Wake for a task posted by another thread, or after a short while for a steady-clock timer.
    std::unique_lock lock(mutex_);
    wake_.wait_until(lock, std::min(deadline, Clock::now() + std::chrono::milliseconds(10)),
                     [this] { return !queue_.empty(); });
  }
}

void RunLoop::reset() {
  // Destroyed outside the lock, for the same reason as in cancel().
  std::deque<Task> tasks;
  std::multimap<double, Timer> timers;
  {
    std::lock_guard lock(mutex_);
    tasks.swap(queue_);
    timers.swap(timers_);
  }
}

bool RunLoop::hasPendingTasks() const {
  std::lock_guard lock(mutex_);
  return !queue_.empty();
}

std::size_t RunLoop::timerCount() const {
  std::lock_guard lock(mutex_);
  return timers_.size();
}

}  // namespace platform
