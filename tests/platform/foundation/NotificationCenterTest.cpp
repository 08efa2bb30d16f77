#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

class NotificationCenterTest : public ::testing::Test {
 protected:
  NotificationCenter center;
  std::vector<std::string> log;
};

TEST_F(NotificationCenterTest, NestedPostFinishesBeforeOuterHandlerGoesOn) {
  auto owner = std::make_shared<int>(0);
  center.addObserver(owner, "outer", [&](const Notification&) {
    log.push_back("outer-begin");
    center.post("inner");
    log.push_back("outer-end");
  });
  center.addObserver(owner, "inner", [&](const Notification&) { log.push_back("inner"); });
  center.post("outer");
  EXPECT_EQ(log, (std::vector<std::string>{"outer-begin", "inner", "outer-end"}));
}

TEST_F(NotificationCenterTest, ObserversAreFixedWhenThePostStarts) {
  auto first = std::make_shared<int>(1);
  auto second = std::make_shared<int>(2);
  auto late = std::make_shared<int>(3);
  // The first handler removes the second and adds a third: the second is skipped, the third
  // first hears the next post.
  center.addObserver(first, "evt", [&](const Notification&) {
    log.push_back("first");
    center.removeObserver(second.get());
    center.addObserver(late, "evt", [&](const Notification&) { log.push_back("late"); });
  });
  center.addObserver(second, "evt", [&](const Notification&) { log.push_back("second"); });
  center.post("evt");
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  log.clear();
  center.removeObserver(first.get());
  center.post("evt");
  EXPECT_EQ(log, (std::vector<std::string>{"late"}));
}

TEST_F(NotificationCenterTest, DeadOwnerIsNeverCalledAndRemovalTakesEveryName) {
  auto owner = std::make_shared<int>(0);
  int calls = 0;
  center.addObserver(owner, "a", [&](const Notification&) { ++calls; });
  center.addObserver(owner, "b", [&](const Notification&) { ++calls; });
  EXPECT_EQ(center.observerCount(owner.get()), 2u);
  center.removeObserver(owner.get());
  center.post("a");
  center.post("b");
  EXPECT_EQ(calls, 0);

  auto doomed = std::make_shared<int>(0);
  center.addObserver(doomed, "a", [&](const Notification&) { ++calls; });
  doomed.reset();
  center.post("a");
  EXPECT_EQ(calls, 0);
}

TEST_F(NotificationCenterTest, HandlerMayDropTheLastReferenceToItsOwner) {
  auto owner = std::make_shared<std::string>("alive");
  std::weak_ptr<std::string> watch = owner;
  center.addObserver(owner, "close", [&, raw = owner.get()](const Notification&) {
    owner.reset();
    // The centre keeps the owner alive until the handler returns.
    log.push_back(*raw);
  });
  center.post("close");
  EXPECT_EQ(log, (std::vector<std::string>{"alive"}));
  EXPECT_TRUE(watch.expired());
}

TEST_F(NotificationCenterTest, PayloadArrivesAsPosted) {
  auto owner = std::make_shared<int>(0);
  Value received;
  center.addObserver(owner, "req", [&](const Notification& n) { received = n.userInfo; });
  center.post("req", Dictionary{{"loginType", 0}, {"loginName", "an"}});
  EXPECT_EQ(received["loginType"], Value(0));
  EXPECT_TRUE(received["password"].isNil());
  center.post("req");
  EXPECT_TRUE(received.isNil());
}

}  // namespace
}  // namespace platform
