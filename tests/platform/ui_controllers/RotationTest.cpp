/*
 * Checks the interface orientation values and how Application::rotate turns the screen. A rotation
 * swaps the screen bounds when it changes family and resizes the window and the on-screen views.
 * It calls rotate with the orientation's number on each visible controller only. It posts one
 * device orientation notification per call, after all of that is done.
 */
#include <memory>
#include <vector>

#include "ControllerFixture.h"
#include "platform/ui/NavigationController.h"

namespace platform::ui::testing {
namespace {

using RotationTest = ControllerTest;

TEST(InterfaceOrientationTest, KeepsThePlatformNumbersAndFamilies) {
  struct Case {
    InterfaceOrientation orientation;
    int number;
    bool portrait;
    bool landscape;
  };
  const std::vector<Case> cases{
      {InterfaceOrientation::Unknown, 0, false, false},
      {InterfaceOrientation::Portrait, 1, true, false},
      {InterfaceOrientation::PortraitUpsideDown, 2, true, false},
      {InterfaceOrientation::LandscapeRight, 3, false, true},
      {InterfaceOrientation::LandscapeLeft, 4, false, true},
  };
  for (const auto& c : cases) {
    // The cast checks that each enum value keeps its number, including Unknown at 0, which belongs
    // to neither family.
    EXPECT_EQ(static_cast<int>(c.orientation), c.number);
    EXPECT_EQ(isPortrait(c.orientation), c.portrait) << c.number;
    EXPECT_EQ(isLandscape(c.orientation), c.landscape) << c.number;
  }
}

TEST_F(RotationTest, RotationTurnsTheScreenAndTellsOnlyTheControllersOnScreen) {
  int notifications = 0;
  auto observer = std::make_shared<int>(0);
  NotificationCenter::defaultCenter().addObserver(
      observer, std::string(DeviceOrientationDidChangeNotification), [&](const Notification&) {
        // Everything has turned by the time the notification arrives.
        EXPECT_TRUE(isLandscape(Application::shared().statusBarOrientation()) ==
                    (Screen::main().bounds().width() > Screen::main().bounds().height()));
        ++notifications;
      });
  auto root = showRoot();
  auto content = make("content");
  root->addChildViewController(content);
  root->view()->addSubview(content->view());
  content->beginAppearanceTransition(true, false);
  content->endAppearanceTransition();
  take();

  Application::shared().rotate(InterfaceOrientation::LandscapeLeft);
  EXPECT_EQ(Application::shared().statusBarOrientation(), InterfaceOrientation::LandscapeLeft);
  EXPECT_EQ(Screen::main().bounds(), (Rect{0, 0, 667, 375}));
  EXPECT_EQ(window->frame(), (Rect{0, 0, 667, 375}));
  EXPECT_EQ(root->view()->frame(), (Rect{0, 0, 667, 375}));
  // The 4 is LandscapeLeft's number; both the root and its shown child hear it.
  EXPECT_EQ(take(), (Journal{"root.rotate(4)", "content.rotate(4)"}));
  EXPECT_EQ(notifications, 1);

  // Under a presented stack only the stack's top screen is on screen.
  auto screen = make("screen");
  auto pushedOver = make("pushedOver");
  auto navigation = NavigationController::withRoot(pushedOver);
  navigation->pushViewController(screen, false);
  root->presentViewController(navigation, false);
  take();
  // navigation is now presented over root, so root and content are off screen. Only screen, the
  // stack's top, is told; pushedOver lies beneath it.
  Application::shared().rotate(InterfaceOrientation::Portrait);
  EXPECT_EQ(Screen::main().bounds(), (Rect{0, 0, 375, 667}));
  EXPECT_EQ(navigation->view()->frame(), (Rect{0, 0, 375, 667}));
  EXPECT_EQ(screen->view()->frame(), (Rect{0, 0, 375, 667}));
  EXPECT_EQ(take(), (Journal{"screen.rotate(1)"}));
  // The visible list holds the presented container and its top screen.
  EXPECT_EQ(Application::shared().visibleViewControllers(),
            (std::vector<std::shared_ptr<ViewController>>{navigation, screen}));

  // Within a family the bounds stay as they are.
  Application::shared().rotate(InterfaceOrientation::PortraitUpsideDown);
  EXPECT_EQ(Screen::main().bounds(), (Rect{0, 0, 375, 667}));
  Application::shared().rotate(InterfaceOrientation::LandscapeRight);
  Application::shared().rotate(InterfaceOrientation::LandscapeLeft);
  EXPECT_EQ(Screen::main().bounds(), (Rect{0, 0, 667, 375}));
  EXPECT_EQ(take(), (Journal{"screen.rotate(2)", "screen.rotate(3)", "screen.rotate(4)"}));
  // One notification from the first rotation, one from the return to portrait and three more here
  // make five.
  EXPECT_EQ(notifications, 5);
}

}  // namespace
}  // namespace platform::ui::testing
