/*
 * Exercises RunLoop on a manual clock, so only advance() moves now() and timers fire
 * deterministically. It covers tasks posted from other threads, frame-by-frame draining, timer
 * ordering and nesting, and cancellation, including cancellation from a destructor while the loop
 * drops a task. It also covers exceptions thrown by tasks and the bounded wait of runUntil. Tasks
 * and timers run on the thread that drives the loop, so the fixture's log is only touched by the
 * test thread.
 */
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

class RunLoopTest : public ::testing::Test {
 protected:
  RunLoopTest() { loop.useManualClock(); }

  // Schedules a timer that logs its name and the clock time it fired at.
  RunLoop::TimerId logAt(double seconds, const std::string& name) {
    // The name is copied into the lambda because the caller's string may be gone when the timer
    // fires. The clock is read at firing time.
    return loop.schedule(seconds, [this, name] { log.push_back(name + "@" + clockText()); });
  }
  std::string clockText() const {
    // For example, a timer firing at 1.5 seconds logs "15", so half-second times compare as exact
    // strings.
    return std::to_string(static_cast<int>(loop.now() * 10));  // tenths, to stay exact
  }

  RunLoop loop;
  std::vector<std::string> log;
};

TEST_F(RunLoopTest, TasksFromSeveralThreadsRunInTheOrderEachThreadPostedThem) {
  constexpr int kThreads = 4;
  constexpr int kTasks = 2000;
  std::vector<std::vector<int>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The outer vector is sized before any thread starts and each thread captures its own index by
    // value. Tasks only touch their own inner vector.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kTasks; ++i) {
        // Only the main thread touches `seen`: tasks run where the loop runs.
        loop.post([&seen, t, i] { seen[t].push_back(i); });
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  // All posts have finished once the threads join, so a single runUntilIdle must run all 4 × 2000
  // = 8000 tasks.
  loop.runUntilIdle();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kTasks));
    // Order is checked per thread only, since the interleaving between threads is not fixed by the
    // test.
    for (int i = 0; i < kTasks; ++i) {
      ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
  }
}

TEST_F(RunLoopTest, OneFrameRunsWhatWasQueuedBeforeIt) {
  loop.post([&] {
    log.push_back("a");
    loop.post([&] { log.push_back("b"); });
  });
  // runOnce returns how many tasks it ran. The task posted from inside "a" is queued behind the
  // current frame and waits for the next call, so each call returns 1.
  EXPECT_EQ(loop.runOnce(), 1u);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  EXPECT_TRUE(loop.hasPendingTasks());
  EXPECT_EQ(loop.runOnce(), 1u);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(RunLoopTest, TimersFireInDueOrderAtTheirOwnTimeWithNestedScheduling) {
  logAt(3.0, "three");
  loop.schedule(1.0, [&] {
    log.push_back("one@" + clockText());
    // Scheduled from inside a timer: counted from the moment this timer fired.
    logAt(0.5, "one-and-a-half");
    logAt(5.0, "six");
    loop.post([&] { log.push_back("task@" + clockText()); });
  });
  logAt(2.0, "two");
  logAt(2.0, "two-again");  // same time: the order they were scheduled in
  logAt(0.0, "now");

  // Advancing to 2.5 fires "now" at 0, then the 1.0 timer, whose posted task runs before the
  // nested timer due at 1.0 + 0.5 = 1.5. Both 2.0 timers follow in scheduling order. "three" at
  // 3.0 and the nested "six" at 1.0 + 5.0 = 6.0 stay pending.
  loop.advance(2.5);
  EXPECT_EQ(log, (std::vector<std::string>{"now@0", "one@10", "task@10", "one-and-a-half@15",
                                           "two@20", "two-again@20"}));
  EXPECT_DOUBLE_EQ(loop.now(), 2.5);
  log.clear();
  // now() ends at the advance target 2.5 + 10.0 = 12.5, not at the last timer's 6.0. Fired timers
  // are removed, so none remain.
  loop.advance(10.0);
  EXPECT_EQ(log, (std::vector<std::string>{"three@30", "six@60"}));
  EXPECT_DOUBLE_EQ(loop.now(), 12.5);
  EXPECT_EQ(loop.timerCount(), 0u);
}

TEST_F(RunLoopTest, CancelledTimersNeverFire) {
  const auto doomed = logAt(1.0, "doomed");
  const auto laterDoomed = logAt(3.0, "later");
  loop.schedule(2.0, [&] {
    log.push_back("canceller");
    // A timer may cancel another timer that is not yet due, and the cancelled one is skipped when
    // its time comes.
    loop.cancel(laterDoomed);
  });
  loop.cancel(doomed);
  loop.cancel(987654);  // unknown: nothing happens
  loop.advance(5.0);
  EXPECT_EQ(log, (std::vector<std::string>{"canceller"}));
}

// A timer's task may own something whose destructor talks to the loop (a toast cancelling its
// own timer). Dropping that task must not happen while the loop is locked.
TEST_F(RunLoopTest, DroppingATimerMayCallBackIntoTheLoop) {
  struct CancelsOnDestruction {
    RunLoop& loop;
    RunLoop::TimerId other;
    ~CancelsOnDestruction() { loop.cancel(other); }
  };
  const auto other = logAt(2.0, "other");
  // The timer's lambda holds the only other reference, so resetting the local pointer leaves the
  // guard's lifetime tied to that timer.
  auto guard = std::make_shared<CancelsOnDestruction>(CancelsOnDestruction{loop, other});
  const auto owner = loop.schedule(1.0, [guard] {});
  guard.reset();
  // Cancelling the owner drops its lambda and with it the guard, whose destructor cancels "other"
  // from inside cancel.
  loop.cancel(owner);
  EXPECT_EQ(loop.timerCount(), 0u);

  // This guard is held by both a timer and a posted task. Its destructor runs while reset() clears
  // them and calls cancel with id 0.
  auto again = std::make_shared<CancelsOnDestruction>(CancelsOnDestruction{loop, 0});
  loop.schedule(1.0, [again] {});
  loop.post([again] {});
  again.reset();
  loop.reset();
  EXPECT_EQ(loop.timerCount(), 0u);
  EXPECT_FALSE(loop.hasPendingTasks());
}

TEST_F(RunLoopTest, ATaskThatThrowsLeavesTheRestQueued) {
  loop.post([&] { log.push_back("first"); });
  loop.post([] { throw std::runtime_error("boom"); });
  loop.post([&] { log.push_back("third"); });
  // The exception reaches the caller after "first" ran. The throwing task is not run again, and
  // "third" stays queued for the next call.
  EXPECT_THROW(loop.runUntilIdle(), std::runtime_error);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  loop.runUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
}

TEST_F(RunLoopTest, RunUntilWaitsForAnotherThreadsPostWithinItsBound) {
  std::atomic<bool> arrived = false;
  std::thread worker([&] { loop.post([&] { arrived = true; }); });
  // runUntil returns true once the predicate holds, which here happens after the worker's posted
  // task runs, well within the 10-second bound.
  EXPECT_TRUE(loop.runUntil([&] { return arrived.load(); }, 10.0));
  worker.join();

  const auto start = std::chrono::steady_clock::now();
  // A predicate that never holds makes runUntil return false after its 0.05-second bound. The
  // 5-second ceiling checks that the wait ends even though the manual clock is never advanced.
  EXPECT_FALSE(loop.runUntil([] { return false; }, 0.05));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace platform
