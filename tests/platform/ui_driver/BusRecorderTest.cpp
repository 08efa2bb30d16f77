/*
 * Checks BusRecorder, which listens on the default NotificationCenter and keeps each post's name
 * and payload in post order. The fixture resets that shared center before and after every test, so
 * handlers that capture the fixture never outlive it. The cases cover a post made inside a
 * handler, payload lookups, name filters, and recorders cut off by destruction or by a reset.
 */
#include "platform/ui/testing/BusRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"

namespace platform::ui::testing {
namespace {

using Names = std::vector<std::string>;

class BusRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override { NotificationCenter::defaultCenter().reset(); }
  void TearDown() override { NotificationCenter::defaultCenter().reset(); }

  NotificationCenter& bus = NotificationCenter::defaultCenter();
};

TEST_F(BusRecorderTest, RecordsEveryPostInTheOrderItWasMadeEvenFromInsideAnObserver) {
  BusRecorder recorder;
  // Serves only as the observer's identity and lives until the test ends, keeping the handler
  // registered for all three posts.
  auto observer = std::make_shared<int>(0);
  // A handler that posts again: the cause must come before its effect in the record.
  bus.addObserver(observer, "req_Logout", [this] { bus.post("evt_ShowLoadingView"); });

  bus.post("evt_ATCloseVC");
  bus.post("req_Logout", Value::Dictionary{{"loginType", 0}});
  bus.post("evt_ATCloseVC");

  // The nested post lands right after req_Logout and before the third post.
  EXPECT_EQ(recorder.names(),
            (Names{"evt_ATCloseVC", "req_Logout", "evt_ShowLoadingView", "evt_ATCloseVC"}));
  EXPECT_EQ(recorder.count("evt_ATCloseVC"), 2u);
  ASSERT_EQ(recorder.posts().size(), 4u);
  EXPECT_EQ(recorder.posts()[1].userInfo.dictionary()->at("loginType").integerValue(), 0);
}

TEST_F(BusRecorderTest, PayloadOfTellsNeverPostedFromPostedWithoutPayloadAndGivesTheLatest) {
  BusRecorder recorder;
  bus.post("evt_ATCloseVC");
  bus.post("evt_ShowToast", Value::Dictionary{{"msg", "first"}});
  bus.post("evt_ShowToast", Value::Dictionary{{"msg", "Mật khẩu không trùng nhau"}});

  // nullopt means never posted, a nil Value means posted without a payload, and repeated posts
  // give the latest; payloadsOf keeps them all in order.
  EXPECT_EQ(recorder.payloadOf("req_ActiveEmail"), std::nullopt);
  ASSERT_TRUE(recorder.payloadOf("evt_ATCloseVC").has_value());
  EXPECT_TRUE(recorder.payloadOf("evt_ATCloseVC")->isNil());
  EXPECT_EQ(recorder.payloadOf("evt_ShowToast")->dictionary()->at("msg").textOrEmpty(),
            "Mật khẩu không trùng nhau");
  ASSERT_EQ(recorder.payloadsOf("evt_ShowToast").size(), 2u);
  EXPECT_EQ(recorder.payloadsOf("evt_ShowToast")[0].dictionary()->at("msg").textOrEmpty(), "first");

  recorder.clear();
  EXPECT_TRUE(recorder.names().empty());
  EXPECT_FALSE(recorder.contains("evt_ShowToast"));
}

TEST_F(BusRecorderTest, ChosenNamesOnlyAndTwoRecordersSideBySide) {
  // A name list limits what this recorder keeps; the one without a list keeps both posts.
  BusRecorder toasts(Names{"evt_ShowToast"});
  BusRecorder everything;
  bus.post("evt_ShowLoadingView", Value(true));
  bus.post("evt_ShowToast", Value("hi"));

  EXPECT_EQ(toasts.names(), (Names{"evt_ShowToast"}));
  EXPECT_EQ(everything.names(), (Names{"evt_ShowLoadingView", "evt_ShowToast"}));
}

TEST_F(BusRecorderTest, ARecorderThatIsGoneHearsNothingAndObserversStillDo) {
  int heard = 0;
  auto observer = std::make_shared<int>(0);
  bus.addObserver(observer, "evt_ATCloseVC", [&heard] { ++heard; });
  {
    BusRecorder recorder;
    bus.post("evt_ATCloseVC");
    // The post after this block must reach only the observer, which has then counted both posts.
    EXPECT_EQ(recorder.count("evt_ATCloseVC"), 1u);
  }
  // Under AddressSanitizer a listener left behind would touch the freed recorder here.
  bus.post("evt_ATCloseVC");
  EXPECT_EQ(heard, 2);

  // A recorder made after a reset of the bus records again; one made before it is cut off.
  BusRecorder before;
  // reset drops the listener that before registered, so only after hears the next post.
  bus.reset();
  BusRecorder after;
  bus.post("evt_ATCloseVC");
  EXPECT_TRUE(before.names().empty());
  EXPECT_EQ(after.names(), (Names{"evt_ATCloseVC"}));
}

}  // namespace
}  // namespace platform::ui::testing
