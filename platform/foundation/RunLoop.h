#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

// The main queue and the clock. Tasks may be posted from any thread and run in FIFO order on the
// thread that runs the loop (the game's main thread). Timers are kept on the loop's clock: the
// steady clock in a real host, or a manual clock that tests move with advance().
class RunLoop {
 public:
  using Task = std::function<void()>;
  using TimerId = std::uint64_t;
  using ObserverId = std::uint64_t;

  static RunLoop& main();

  RunLoop();
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  // Thread-safe: queue a task for the main thread.
  void post(Task task);
  // Main thread: run the task after `seconds` of clock time. Returns an id for cancel().
  TimerId schedule(double seconds, Task task);
  void cancel(TimerId id);

  // Seconds on the loop's clock.
  double now() const;
  void useManualClock(double start = 0.0);
  void useSteadyClock();
  bool isManualClock() const;

  // In all the run calls below, an exception from a task leaves the call; the tasks queued
  // behind that task stay queued.
  //
  // The host calls this once a frame: runs the tasks queued so far and the timers that are due,
  // without waiting. Returns how many ran.
  std::size_t runOnce();
  // Runs queued tasks (and tasks they queue) and due timers until none is left; never waits.
  void runUntilIdle();
  // Manual clock: moves the clock forward, firing each due timer at its own time, in order,
  // and running queued tasks between them. On the steady clock it only runs what is due.
  void advance(double seconds);
  // Runs the loop, waiting for tasks from other threads, until `done` is true or `timeoutSeconds`
  // of real time have passed. Returns whether `done` became true.
  bool runUntil(const std::function<bool()>& done, double timeoutSeconds = 5.0);

  // Main thread: `observer` runs at the end of every turn (each runOnce, and each time
  // runUntilIdle, advance or runUntil have run out of work), the way a phone's loop lays out and
  // commits what the turn changed. Observers outlive reset(). Returns an id for removal; an
  // observer removed during a turn (by another observer) does not run in it.
  ObserverId addTurnObserver(Task observer);
  void removeTurnObserver(ObserverId id);

  // Drops every queued task and timer (tests start from a clean loop).
  void reset();
  bool hasPendingTasks() const;
  std::size_t timerCount() const;

 private:
  struct Timer {
    double due;
    TimerId id;
    Task task;
  };

  std::size_t runQueued();
  bool fireNextDueTimer(double limit);
  void endTurn();
  bool hasDueWork();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Task> queue_;
  std::multimap<double, Timer> timers_;
  TimerId nextTimerId_ = 1;
  // Shared: a turn runs an observer outside the lock, and the observer may remove itself.
  std::map<ObserverId, std::shared_ptr<const Task>> turnObservers_;
  ObserverId nextObserverId_ = 1;
  bool manual_ = false;
  double manualNow_ = 0.0;
  std::chrono::steady_clock::time_point origin_;
};

}  // namespace platform
