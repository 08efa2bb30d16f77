/*
 * Tests NotificationCenter, where observers are registered by an owner held in a shared pointer
 * and a name. post delivers on the calling thread, in the order observers were added, with an
 * optional userInfo payload. The set of observers is fixed when a post starts, yet an observer
 * that is removed, or whose owner dies, before its turn is skipped. A post made inside a handler
 * reaches all its observers before that handler goes on. Owners are not kept alive between posts,
 * but each is kept alive for the length of its own handler call.
 */
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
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
  // The inner post runs all its handlers before it returns, so inner lands between the outer
  // handler's two entries.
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
    // Removal takes effect at once, so second is skipped in this same post; late is registered but
    // is not in this post's snapshot.
    center.removeObserver(second.get());
    center.addObserver(late, "evt", [&](const Notification&) { log.push_back("late"); });
  });
  center.addObserver(second, "evt", [&](const Notification&) { log.push_back("second"); });
  center.post("evt");
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  log.clear();
  // With first gone, the next post reaches only late.
  center.removeObserver(first.get());
  center.post("evt");
  EXPECT_EQ(log, (std::vector<std::string>{"late"}));
}

TEST_F(NotificationCenterTest, DeadOwnerIsNeverCalledAndRemovalTakesEveryName) {
  auto owner = std::make_shared<int>(0);
  int calls = 0;
  center.addObserver(owner, "a", [&](const Notification&) { ++calls; });
  center.addObserver(owner, "b", [&](const Notification&) { ++calls; });
  // Counted per owner across names: one for a and one for b.
  EXPECT_EQ(center.observerCount(owner.get()), 2u);
  // Without a name, removal takes the owner's observers for every name.
  center.removeObserver(owner.get());
  center.post("a");
  center.post("b");
  EXPECT_EQ(calls, 0);

  auto doomed = std::make_shared<int>(0);
  center.addObserver(doomed, "a", [&](const Notification&) { ++calls; });
  // Dropping the only outside reference ends the owner, so the centre must not hold it between
  // posts and must skip it.
  doomed.reset();
  center.post("a");
  EXPECT_EQ(calls, 0);
}

TEST_F(NotificationCenterTest, HandlerMayDropTheLastReferenceToItsOwner) {
  auto owner = std::make_shared<std::string>("alive");
  std::weak_ptr<std::string> watch = owner;
  center.addObserver(owner, "close", [&, raw = owner.get()](const Notification&) {
    // This drops the test's reference; watch expiring afterwards shows the centre holds nothing
    // once the handler returns.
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
  // A post without a payload sets userInfo to nil rather than leaving the earlier dictionary in
  // place.
  center.post("req");
  EXPECT_TRUE(received.isNil());
}

TEST_F(NotificationCenterTest, ReentrantPostOfTheSameNameCompletesFirst) {
  auto a = std::make_shared<int>(0);
  auto b = std::make_shared<int>(0);
  int depth = 0;
  center.addObserver(a, "evt", [&](const Notification& n) {
    log.push_back("a:" + n.userInfo.description());
    // depth stops the second call of a from posting again, which would recurse without end.
    if (depth++ == 0) {
      center.post("evt", "inner");
      log.push_back("a:back");
    }
  });
  center.addObserver(
      b, "evt", [&](const Notification& n) { log.push_back("b:" + n.userInfo.description()); });
  // Trace: a hears outer and posts inner; a hears inner, b hears inner, a logs back, then the
  // outer post goes on to b.
  center.post("evt", "outer");
  // The inner post reached everyone before the outer handler went on; the outer post then went
  // on to its remaining observers.
  EXPECT_EQ(log, (std::vector<std::string>{"a:outer", "a:inner", "b:inner", "a:back", "b:outer"}));
}

TEST_F(NotificationCenterTest, RemovalInsideANestedPostSkipsTheOuterDelivery) {
  auto closer = std::make_shared<int>(0);
  auto overlay = std::make_shared<int>(0);
  // The first handler's nested post removes an observer that the outer post has not reached.
  center.addObserver(closer, "close", [&](const Notification&) {
    log.push_back("closer");
    center.post("hide");
  });
  center.addObserver(closer, "hide", [&](const Notification&) {
    log.push_back("hide");
    center.removeObserver(overlay.get());
  });
  center.addObserver(overlay, "close", [&](const Notification&) { log.push_back("overlay"); });
  center.post("close");
  // overlay was in the close post's snapshot but was removed before its turn, so it is skipped.
  EXPECT_EQ(log, (std::vector<std::string>{"closer", "hide"}));
}

TEST_F(NotificationCenterTest, OwnerDestroyedByAnEarlierHandlerIsNotCalled) {
  auto killer = std::make_shared<int>(0);
  auto victim = std::make_shared<int>(0);
  center.addObserver(killer, "evt", [&](const Notification&) {
    log.push_back("killer");
    // The owner dies between two deliveries of the same post, so victim is skipped.
    victim.reset();
  });
  center.addObserver(victim, "evt", [&](const Notification&) { log.push_back("victim"); });
  center.post("evt");
  EXPECT_EQ(log, (std::vector<std::string>{"killer"}));
}

TEST_F(NotificationCenterTest, HandlerMayRemoveItselfAndOthersStillHearThePost) {
  auto self = std::make_shared<int>(0);
  auto other = std::make_shared<int>(0);
  center.addObserver(self, "evt", [&](const Notification&) {
    log.push_back("self");
    // Removal by name drops only self's evt observer and keeps its keep observer; other still
    // hears the post in which self removed itself.
    center.removeObserver(self.get(), "evt");
  });
  // Handlers may also take no argument.
  center.addObserver(self, "keep", [&]() { log.push_back("keep"); });
  center.addObserver(other, "evt", [&]() { log.push_back("other"); });
  center.post("evt");
  center.post("evt");
  center.post("keep");
  EXPECT_EQ(log, (std::vector<std::string>{"self", "other", "other", "keep"}));
  EXPECT_EQ(center.observerCount(self.get(), "evt"), 0u);
  EXPECT_EQ(center.observerCount(self.get(), "keep"), 1u);
}

TEST_F(NotificationCenterTest, DeliveryHappensOnThePostingThread) {
  auto owner = std::make_shared<int>(0);
  std::thread::id heardOn;
  center.addObserver(owner, "evt", [&]() { heardOn = std::this_thread::get_id(); });
  std::thread::id postedOn;
  std::thread poster([&] {
    postedOn = std::this_thread::get_id();
    center.post("evt");
  });
  poster.join();
  // The handler runs on the thread that posted, inside that thread's call to post.
  EXPECT_EQ(heardOn, postedOn);
}

}  // namespace
}  // namespace platform
