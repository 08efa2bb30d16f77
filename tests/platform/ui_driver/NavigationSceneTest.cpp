#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/packs/BlurredPopover.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/testing/BusRecorder.h"

namespace platform::ui::testing {
namespace {

using Controllers = std::vector<std::shared_ptr<ViewController>>;

TEST_F(SceneTest, AppearanceOrderAcrossPushPopPresentDismissAndPopover) {
  auto nav = open<NavigationController>("Nav");
  ASSERT_NE(nav, nullptr);
  const auto home = std::dynamic_pointer_cast<TestScreen>(nav->topViewController());
  ASSERT_NE(home, nullptr);
  std::shared_ptr<BlurredPopover> popover;
  BusRecorder bus({"evt_ATCloseVC"});

  home->on("onNext:", [this](TestScreen& s) {
    s.navigationController()->pushViewController(open("Detail"), true);
  });
  home->on("onPresent:", [this](TestScreen& s) { s.presentViewController(open("Sheet"), true); });
  home->on("onPopover:", [this, &popover](TestScreen& s) {
    popover = std::make_shared<BlurredPopover>(open("Panel"));
    popover->showIn(s.shared_from_this());
  });
  // The launcher tears its popover down when a screen inside it asks to close.
  NotificationCenter::defaultCenter().addObserver(home, "evt_ATCloseVC", [&popover] {
    if (popover) {
      popover->dismiss();
    }
  });

  window->setRootViewController(nav);
  EXPECT_EQ(take(), (Journal{"home.didLoad", "home.willAppear", "home.didAppear"}));

  // Push, then pop with the pushed screen's own back button.
  ASSERT_TRUE(driver.tap(home->outlet("btnNext")));
  const auto detail = std::dynamic_pointer_cast<TestScreen>(driver.topController());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->screenName(), "detail");
  // Found by outlet name and class, under the window or under one screen's view.
  EXPECT_EQ(driver.find<Button>("btnBack"), detail->outlet("btnBack"));
  EXPECT_EQ(driver.find<Button>("btnClose", detail->view()), detail->outlet("btnClose"));
  EXPECT_EQ(driver.find<Label>("btnBack"), nullptr);
  EXPECT_EQ(driver.find("btnNext", detail->view()), nullptr);
  EXPECT_EQ(driver.navigationStack(), (Controllers{home, detail}));
  detail->on("onBack:", [](TestScreen& s) { s.navigationController()->popViewController(true); });
  EXPECT_EQ(take(), (Journal{"home.onNext:", "home.willDisappear", "detail.didLoad",
                             "detail.willAppear", "home.didDisappear", "detail.didAppear"}));
  ASSERT_TRUE(driver.tap(detail->outlet("btnBack")));
  EXPECT_EQ(take(), (Journal{"detail.onBack:", "detail.willDisappear", "home.willAppear",
                             "detail.didDisappear", "home.didAppear"}));
  EXPECT_EQ(driver.navigationStack(), (Controllers{home}));

  // Present (animated: "did" waits for the clock), then the sheet dismisses itself.
  ASSERT_TRUE(driver.tap(home->outlet("btnPresent")));
  const auto sheet = std::dynamic_pointer_cast<TestScreen>(driver.topController());
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(driver.presentedChain(), (Controllers{nav, sheet}));
  sheet->on("onClose:", [](TestScreen& s) { s.dismissViewController(true); });
  EXPECT_EQ(take(), (Journal{"home.onPresent:", "sheet.didLoad", "home.willDisappear",
                             "sheet.willAppear"}));
  driver.advance(ViewController::kTransitionDuration);
  EXPECT_EQ(take(), (Journal{"home.didDisappear", "sheet.didAppear"}));
  // The covered home screen is out of a finger's reach.
  EXPECT_FALSE(driver.tap(home->outlet("btnNext")));
  take();
  ASSERT_TRUE(driver.tap(sheet->outlet("btnClose")));
  EXPECT_EQ(take(), (Journal{"sheet.onClose:", "sheet.willDisappear", "home.willAppear"}));
  EXPECT_EQ(driver.presentedChain(), (Controllers{nav}));
  driver.advance(ViewController::kTransitionDuration);
  EXPECT_EQ(take(), (Journal{"sheet.didDisappear", "home.didAppear"}));

  // The popover is no presentation: the chain stays, its content is the screen on top, and
  // closing from inside tears it down through the bus; the content's own dismiss is a no-op.
  ASSERT_TRUE(driver.tap(home->outlet("btnPopover")));
  const auto panel = std::dynamic_pointer_cast<TestScreen>(driver.topController());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->screenName(), "panel");
  EXPECT_EQ(driver.presentedChain(), (Controllers{nav}));
  EXPECT_EQ(take(),
            (Journal{"home.onPopover:", "panel.didLoad", "panel.willAppear", "panel.didAppear"}));
  panel->on("onClose:", [](TestScreen& s) {
    NotificationCenter::defaultCenter().post("evt_ATCloseVC");
    s.dismissViewController(true);
  });
  ASSERT_TRUE(driver.tap(panel->outlet("btnClose")));
  driver.advance(ViewController::kTransitionDuration);
  EXPECT_EQ(take(), (Journal{"panel.onClose:", "panel.willDisappear", "panel.didDisappear"}));
  EXPECT_EQ(bus.names(), (std::vector<std::string>{"evt_ATCloseVC"}));
  EXPECT_EQ(driver.topController(), home);
  EXPECT_EQ(driver.presentedChain(), (Controllers{nav}));
  EXPECT_TRUE(home->childViewControllers().empty());
}

}  // namespace
}  // namespace platform::ui::testing
