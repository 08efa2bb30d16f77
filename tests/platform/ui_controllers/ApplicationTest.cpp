/*
 * Checks the Application singleton from the controller fixture. The key window is held only
 * weakly, so releasing its last owner leaves no key window. reset() together with
 * Screen::main().reset() restores the defaults a test may have changed.
 */
#include <memory>
#include <string>
#include <vector>

#include "ControllerFixture.h"

namespace platform::ui::testing {
namespace {

using ApplicationTest = ControllerTest;

TEST_F(ApplicationTest, TheKeyWindowIsFollowedNotOwned) {
  EXPECT_TRUE(window->isKeyWindow());
  auto second = std::make_shared<Window>(Rect{0, 0, 100, 100});
  second->setHidden(true);
  second->makeKeyAndVisible();
  EXPECT_FALSE(second->isHidden());
  EXPECT_TRUE(second->isKeyWindow());
  EXPECT_FALSE(window->isKeyWindow());

  // Dropping the test's shared_ptr frees the second window, and keyWindow() then reads null, so
  // the application does not keep the window alive.
  second.reset();
  EXPECT_EQ(Application::shared().keyWindow(), nullptr);
}

TEST_F(ApplicationTest, ResetForgetsWhatATestChanged) {
  auto& application = Application::shared();
  application.setStatusBarOrientation(InterfaceOrientation::LandscapeRight);
  application.setReduceTransparencyEnabled(true);
  EXPECT_TRUE(application.openURL("https://example.invalid/terms"));
  EXPECT_EQ(application.openedURLs(), std::vector<std::string>{"https://example.invalid/terms"});
  Screen::main().setBounds(Rect{0, 0, 768, 1024});
  Screen::main().setScale(3);

  // Both resets are needed because application state and screen geometry are reset separately; the
  // defaults checked below are portrait, 375 by 667, at scale 2.
  application.reset();
  Screen::main().reset();
  EXPECT_EQ(application.keyWindow(), nullptr);
  EXPECT_EQ(application.statusBarOrientation(), InterfaceOrientation::Portrait);
  EXPECT_FALSE(application.isReduceTransparencyEnabled());
  EXPECT_TRUE(application.openedURLs().empty());
  EXPECT_EQ(Screen::main().bounds(), (Rect{0, 0, 375, 667}));
  EXPECT_EQ(Screen::main().scale(), 2);
}

}  // namespace
}  // namespace platform::ui::testing
