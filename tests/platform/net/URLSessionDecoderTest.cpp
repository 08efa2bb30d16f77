#include "platform/foundation/URLSessionDecoder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "platform/ui/ImageDecoder.h"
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

// A whole 2 x 2 PNG: a red row over a blue row.
const std::uint8_t kPicture[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd,
    0xd4, 0x9a, 0x73, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8,
    0xcf, 0xc0, 0x00, 0x44, 0x0c, 0x60, 0xf2, 0x3f, 0x00, 0x1b, 0xf2, 0x03, 0xfd, 0x8e, 0x08,
    0xd4, 0xaf, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// The session's decoder goes when the process ends. What still waits for a thread is dropped at
// once, and what is being decoded is asked to stop: a picture gives up at its next row. So large
// pictures do not hold the exit for as long as they would take.
TEST(URLSessionDecoderTest, GoingAwayDropsTheQueuedTasksAndStopsTheRunningOnes) {
  EXPECT_NE(ui::ImageDecoder::decode(kPicture, "picture.png"), nullptr);
  EXPECT_FALSE(URLSessionDecoder::stopRequested()) << "asked on a thread of no decoder";

  auto decoder = std::make_unique<URLSessionDecoder>();
  std::vector<std::shared_ptr<Gate>> running;
  std::atomic<int> finished{0};
  std::atomic<int> decodedWhileStopping{0};
  for (std::size_t i = 0; i < URLSessionDecoder::kMaxThreads; ++i) {
    auto gate = running.emplace_back(std::make_shared<Gate>());
    decoder->run([gate, &finished, &decodedWhileStopping] {
      gate->wait();
      if (URLSessionDecoder::stopRequested() &&
          ui::ImageDecoder::decode(kPicture, "picture.png") != nullptr) {
        ++decodedWhileStopping;
      }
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
  EXPECT_EQ(decodedWhileStopping, 0);
}

}  // namespace
}  // namespace platform::testing
