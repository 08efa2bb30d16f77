#include "platform/foundation/URLSessionDecoder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "tests/platform/net/Gate.h"

namespace platform::testing {
namespace {

// Whether `condition` held within ten seconds; checks it as often as the thread may run.
template <class Condition>
bool eventually(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::yield();
  }
  return true;
}

// The session's decoder goes when the process ends. What is being decoded then finishes; what
// still waits for a thread is dropped at once, so a queue of large pictures does not hold the
// exit for as long as they would all take.
TEST(URLSessionDecoderTest, GoingAwayDropsTheQueuedTasksAndWaitsOnlyForTheRunningOnes) {
  auto decoder = std::make_unique<URLSessionDecoder>();
  std::vector<std::shared_ptr<Gate>> running;
  std::atomic<int> finished{0};
  for (std::size_t i = 0; i < URLSessionDecoder::kMaxThreads; ++i) {
    auto gate = running.emplace_back(std::make_shared<Gate>());
    decoder->run([gate, &finished] {
      gate->wait();
      ++finished;
    });
  }
  for (const auto& gate : running) {
    ASSERT_TRUE(eventually([&] { return gate->arrived(); }));
  }
  // Every thread is busy: these wait in the queue, each holding what it would decode.
  auto body = std::make_shared<int>(0);
  const std::weak_ptr<int> queuedBody = body;
  std::atomic<int> queuedRan{0};
  for (int i = 0; i < 3; ++i) {
    decoder->run([body, &queuedRan] { ++queuedRan; });
  }
  body.reset();

  std::thread ending([&decoder] { decoder.reset(); });
  const bool droppedAtOnce = eventually([&] { return queuedBody.expired(); });
  for (const auto& gate : running) {
    gate->open();
  }
  ending.join();
  EXPECT_TRUE(droppedAtOnce) << "the queued tasks were kept until the running ones ended";
  EXPECT_EQ(queuedRan, 0);
  EXPECT_EQ(finished, static_cast<int>(URLSessionDecoder::kMaxThreads));
}

}  // namespace
}  // namespace platform::testing
