/*
 * Checks the order in which the kit's modal screens close: each is opened through the facade,
 * closed by calling the handler its own close control calls, and watched through an
 * "evt_ATCloseVC" observer. The observer records whether the root controller still presents
 * something when the event arrives. The test then records whether that is still true once the
 * close handler returns. The expected order is that the event comes while the screen is still up
 * and that the screen is gone right after.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Data/UserData.h"
#include "Utility/XUtility.h"
#include "View/Screen/VCAssistance.h"
#include "View/Screen/VCBase.h"
#include "View/Screen/VCHistoryTrade.h"
#include "View/Screen/VCUpdateInfo.h"
#include "View/Screen/VCUpdateProfile.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "screens/ScreenFixture.h"

namespace orvek::testing {
namespace {

// The kit's modal screens as the game opens them. Each close announces itself first, so that the
// launcher hears it while the screen is still up, and only then takes the screen away.
class ClosingTest : public ScreenFixture {
 protected:
  // A logged-in player with a name, phone and email, so that the account screens have a user to
  // show.
  void SetUp() override {
    LauncherFixture::SetUp();
    setUpScreens(false);
    const auto user = UserData::getInstance();
    user->setIsLogin(true);
    user->setUserName("an.nguyen");
    user->setPhone("0901234567");
    user->setEmail("an@example.vn");
  }
};

TEST_F(ClosingTest, EachScreenPostsTheCloseEventWhileStillUpAndThenDismisses) {
  struct Case {
    const char* name;
    std::function<void()> open;
    // Closes the screen on top as its own close control does.
    std::function<void(const std::shared_ptr<platform::ui::ViewController>&)> close;
  };
  const auto facade = Orvek::getInstance();
  const Case cases[] = {
      {"account information", [&] { facade->showUserInfoScreen(); },
       [](const auto& top) { std::dynamic_pointer_cast<VCUpdateInfo>(top)->delegateBackButton(); }},
      {"profile edit",
       [&] {
         // The profile editor is reached only from the account screen, so that screen is opened
         // and settled first; only then is it the top controller that can navigate.
         facade->showUserInfoScreen();
         settle();
         std::dynamic_pointer_cast<VCUpdateInfo>(driver_->topController())
             ->navigateToUpdateProfile();
       },
       [](const auto& top) {
         std::dynamic_pointer_cast<VCUpdateProfile>(top)->closeButtonClicked();
       }},
      {"support", [&] { facade->showAssisstantScreen(); },
       [](const auto& top) { std::dynamic_pointer_cast<VCAssistance>(top)->onBtnClose(nullptr); }},
      {"trade history", [&] { facade->showHistoryTrade(); },
       [](const auto& top) {
         std::dynamic_pointer_cast<VCHistoryTrade>(top)->buttonClose(nullptr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    settle();
    // The screen to close is the top controller after settling, which may be a pushed one rather
    // than the presented root.
    const auto top = driver_->topController();
    ASSERT_TRUE(top) << driver_->dump();
    ASSERT_TRUE(root_vc_->presentedViewController());
    std::vector<std::string> seen;
    // The shared int serves only as the observer's identity, so that this iteration's observer can
    // be removed by its address.
    const auto listener = std::make_shared<int>(0);
    platform::NotificationCenter::defaultCenter().addObserver(listener, "evt_ATCloseVC", [&] {
      seen.push_back(root_vc_->presentedViewController() ? "posted while up" : "posted after");
    });

    // The close is called directly rather than tapped, so only the handler's own order of posting
    // and dismissing is under test.
    c.close(top);
    // This runs before settle, so "dismissed" means presentedViewController was already cleared
    // when the handler returned.
    seen.push_back(root_vc_->presentedViewController() ? "still up" : "dismissed");
    settle();

    EXPECT_EQ(seen, (std::vector<std::string>{"posted while up", "dismissed"}));
    // The lambda captures this iteration's `seen` by reference; removing the observer keeps a
    // later post from writing into a vector that is gone.
    platform::NotificationCenter::defaultCenter().removeObserver(listener.get());
  }
}

}  // namespace
}  // namespace orvek::testing
