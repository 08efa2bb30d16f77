/*
 * Drives storyboard screens on the manual clock: a fade that completes only once its duration
 * passes, a toast raised by a bus observer that leaves after three seconds, a late reply to a
 * dismissed screen, and a rotation. The fixture makes Nav the window's root, presents Sheet over
 * Home without animation, and drains the journal with take so each test sees only its own entries.
 * Sheet is held weakly so a test can tell when it is freed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/packs/Toast.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/testing/BusRecorder.h"

namespace platform::ui::testing {
namespace {

// The game's root (the storyboard's navigation controller around "Home") with the "Sheet"
// screen presented over it.
class ClockSceneTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    nav = open<NavigationController>("Nav");
    ASSERT_NE(nav, nullptr);
    home = std::dynamic_pointer_cast<TestScreen>(nav->topViewController());
    window->setRootViewController(nav);
    auto presented = open("Sheet");
    nav->presentViewController(presented, false);
    sheet = presented;
    take();
  }

  std::shared_ptr<NavigationController> nav;
  std::shared_ptr<TestScreen> home;
  std::weak_ptr<TestScreen> sheet;
};

TEST_F(ClockSceneTest, AFadeCompletesOnTheClockAndAToastIsGoneAfterThreeSeconds) {
  // An unanimated dismissal followed by take leaves Home on top with an empty journal.
  sheet.lock()->dismissViewController(false);
  take();
  home->on("onFade:", [](TestScreen& s) {
    // The completion holds the screen weakly, so a pending animation never keeps it alive and
    // notes nothing once it is gone.
    std::weak_ptr<ViewController> weak = s.shared_from_this();
    ViewAnimation::animate(
        0.25, [&s] { s.outlet("card")->setAlpha(0); },
        [weak](bool finished) {
          if (const auto screen = std::dynamic_pointer_cast<TestScreen>(weak.lock())) {
            screen->note(finished ? "faded" : "fade cut short");
          }
        });
  });
  const auto card = home->outlet("card");
  ASSERT_TRUE(driver.tap(home->outlet("btnFade")));
  EXPECT_EQ(card->alpha(), 0);
  EXPECT_EQ(driver.dump().find("'card'"), std::string::npos) << driver.dump();
  EXPECT_NE(driver.dump().find("labelTitle"), std::string::npos) << driver.dump();
  // 0.24 s falls short of the 0.25 s duration, so only the action is journaled; the next 0.01 s
  // completes the fade with finished true.
  driver.advance(0.24);
  EXPECT_EQ(take(), (Journal{"home.onFade:"}));
  driver.advance(0.01);
  EXPECT_EQ(take(), (Journal{"home.faded"}));

  // What the launcher does with the bus's toast request: a toast on the top screen's view.
  BusRecorder bus;
  auto launcher = std::make_shared<int>(0);
  NotificationCenter::defaultCenter().addObserver(
      launcher, "evt_ShowToast", [this](const Notification& n) {
        Toast::show(driver.topPresented()->view(), n.userInfo["msg"].textOrEmpty());
      });
  NotificationCenter::defaultCenter().post(
      "evt_ShowToast", Value::Dictionary{{"msg", Value("Mật khẩu không trùng nhau")}});
  EXPECT_EQ(driver.toastsOnTop(), (std::vector<std::string>{"Mật khẩu không trùng nhau"}));
  EXPECT_EQ(bus.payloadOf("evt_ShowToast")->dictionary()->at("msg").textOrEmpty(),
            "Mật khẩu không trùng nhau");
  // At 2.99 s the toast is still up; at 3 s it is gone, though recentToasts still lists it.
  driver.advance(2.99);
  EXPECT_EQ(driver.toastsOnTop().size(), 1u);
  driver.advance(0.01);
  EXPECT_TRUE(driver.toastsOnTop().empty());
  EXPECT_EQ(driver.recentToasts(), (std::vector<std::string>{"Mật khẩu không trùng nhau"}));
}

TEST_F(ClockSceneTest, ALateReplyToAClosedScreenFindsItGone) {
  // A request the screen sent: the reply comes later, holding the screen weakly.
  std::vector<std::function<void()>> pending;
  {
    // This strong reference ends with the block, so only the dismissal stands between the sheet
    // and its release.
    const auto screen = sheet.lock();
    screen->on("onSend:", [&pending](TestScreen& s) {
      std::weak_ptr<ViewController> weak = s.shared_from_this();
      const auto reply = [weak] {
        if (const auto alive = std::dynamic_pointer_cast<TestScreen>(weak.lock())) {
          alive->note("reply");
          alive->outlet<Button>("btnSend")->setTitle("Sent");
        }
      };
      pending.push_back(reply);
      // The reply is kept in pending and also scheduled one second on, so it runs both by hand and
      // from the run loop.
      RunLoop::main().schedule(1.0, reply);
    });
    screen->on("onClose:", [](TestScreen& s) { s.dismissViewController(true); });
    ASSERT_TRUE(driver.tap(screen->outlet("btnSend")));
    ASSERT_TRUE(driver.tap(screen->outlet("btnClose")));
  }
  // This completes the animated dismissal, interleaving both screens' disappear and appear calls
  // in the order below.
  driver.advance(ViewController::kTransitionDuration);
  EXPECT_EQ(take(), (Journal{"sheet.onSend:", "sheet.onClose:", "sheet.willDisappear",
                             "home.willAppear", "sheet.didDisappear", "home.didAppear"}));
  // Nothing holds the closed screen: not its outlets, its actions nor the run loop.
  EXPECT_TRUE(sheet.expired());

  // Under AddressSanitizer a dangling reference would show here.
  for (const auto& reply : pending) {
    reply();
  }
  // Every reply, whether run by hand or from the run loop, finds its weak lock empty and notes
  // nothing.
  driver.advance(1.0);
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(driver.topController(), home);
}

TEST_F(ClockSceneTest, RotationTurnsTheScreenAndReachesOnlyTheScreenOnDisplay) {
  BusRecorder bus;
  driver.rotate(InterfaceOrientation::LandscapeRight);

  EXPECT_EQ(Application::shared().statusBarOrientation(), InterfaceOrientation::LandscapeRight);
  // The portrait 375 by 667 bounds swap to 667 by 375, and the presented sheet's view follows.
  EXPECT_EQ(Screen::main().bounds(), Rect(0, 0, 667, 375));
  EXPECT_EQ(sheet.lock()->view()->frame(), Rect(0, 0, 667, 375));
  // Only what is on screen hears it: the covered home screen does not.
  EXPECT_EQ(take(), (Journal{"sheet.rotate(3)"}));
  EXPECT_EQ(bus.names(),
            (std::vector<std::string>{std::string(DeviceOrientationDidChangeNotification)}));
}

}  // namespace
}  // namespace platform::ui::testing
