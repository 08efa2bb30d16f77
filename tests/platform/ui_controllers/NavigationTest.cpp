/*
 * Tests the stack and tab containers and the window's root slot through the journal of lifecycle
 * calls. Push, pop, pop-to-root and setViewControllers each tell the covered and the revealed
 * controllers, and an asterisk marks calls made during an animated change. Only the top
 * controller's view is placed in the navigation view, sized to its bounds. A stack built before it
 * is shown stays quiet and loads only its top view once shown. A tab bar controller shows and
 * forwards calls to its selected tab alone.
 */
#include <memory>
#include <vector>

#include "ControllerFixture.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

namespace platform::ui::testing {
namespace {

using Stack = std::vector<std::shared_ptr<ViewController>>;
using Views = std::vector<std::shared_ptr<View>>;

// Adds a helper that makes a navigation controller the window's root and clears the journal, so
// each test starts from a shown stack.
class NavigationTest : public ControllerTest {
 protected:
  // A navigation controller holding `first`, shown as the window's root.
  std::shared_ptr<NavigationController> showNavigation(const std::shared_ptr<Recorder>& first) {
    auto navigation = NavigationController::withRoot(first);
    window->setRootViewController(navigation);
    // Clears the didLoad and appearance calls from showing the root, so each test journals only
    // its own steps.
    take();
    return navigation;
  }
};

TEST_F(NavigationTest, WindowRootAppearsAndAReplacedRootDisappears) {
  auto first = make("first");
  window->setRootViewController(first);
  EXPECT_EQ(take(), (Journal{"first.didLoad", "first.willAppear", "first.didAppear"}));
  EXPECT_EQ(window->subviews(), Views{first->view()});
  EXPECT_EQ(first->view()->frame(), window->bounds());
  EXPECT_EQ(first->view()->window(), window);

  // The root's view goes under whatever the window already shows (the kit's overlay).
  const auto overlay = std::make_shared<View>();
  window->addSubview(overlay);
  auto second = make("second");
  window->setRootViewController(second);
  EXPECT_EQ(take(), (Journal{"first.willDisappear", "second.didLoad", "second.willAppear",
                             "first.didDisappear", "second.didAppear"}));
  // The new root's view is inserted below the overlay that was already in the window, not appended
  // on top of it.
  EXPECT_EQ(window->subviews(), (Views{second->view(), overlay}));
  EXPECT_EQ(first->view()->window(), nullptr);
}

TEST_F(NavigationTest, PushAndPopTellTheCoveredAndTheRevealedController) {
  auto first = make("first");
  auto navigation = showNavigation(first);
  EXPECT_EQ(first->navigationController(), navigation);

  auto second = make("second");
  navigation->pushViewController(second, true);
  EXPECT_EQ(take(), (Journal{"second.willMoveTo(NavigationController)", "first.willDisappear*",
                             "second.didLoad", "second.willAppear*", "first.didDisappear*",
                             "second.didAppear*", "second.didMoveTo(NavigationController)"}));
  // lastChangeAnimated() reflects the flag of the most recent push or pop; the unanimated pop
  // below turns it back to false.
  EXPECT_TRUE(navigation->lastChangeAnimated());
  EXPECT_EQ(navigation->viewControllers(), (Stack{first, second}));
  EXPECT_EQ(navigation->topViewController(), second);
  EXPECT_EQ(navigation->view()->subviews(), Views{second->view()}) << "only the top view is in";
  EXPECT_EQ(second->view()->frame(), navigation->view()->bounds());
  EXPECT_EQ(second->navigationController(), navigation);

  // Popping reveals the first screen again: it hears viewWillAppear a second time.
  EXPECT_EQ(navigation->popViewController(false), second);
  EXPECT_EQ(take(),
            (Journal{"second.willMoveTo(none)", "second.willDisappear", "second.didMoveTo(none)",
                     "first.willAppear", "second.didDisappear", "first.didAppear"}));
  EXPECT_FALSE(navigation->lastChangeAnimated());
  EXPECT_EQ(navigation->viewControllers(), Stack{first});
  EXPECT_EQ(navigation->view()->subviews(), Views{first->view()});
  EXPECT_EQ(second->parentViewController(), nullptr);
  EXPECT_EQ(second->navigationController(), nullptr);

  // The root stays.
  EXPECT_EQ(navigation->popViewController(true), nullptr);
  EXPECT_EQ(navigation->viewControllers(), Stack{first});
  EXPECT_TRUE(take().empty());
}

TEST_F(NavigationTest, PopToRootTellsOnlyTheTopAndTheRoot) {
  auto first = make("first");
  auto navigation = showNavigation(first);
  auto second = make("second");
  auto third = make("third");
  navigation->pushViewController(second, false);
  navigation->pushViewController(third, false);
  take();

  // Pop-to-root returns the removed controllers from bottom to top. second was never shown, so it
  // hears only the move calls, while the top and the root get appearance calls.
  EXPECT_EQ(navigation->popToRootViewController(false), (Stack{second, third}));
  const Journal expected{"second.willMoveTo(none)", "third.willMoveTo(none)", "third.willDisappear",
                         "second.didMoveTo(none)",  "third.didMoveTo(none)",  "first.willAppear",
                         "third.didDisappear",      "first.didAppear"};
  EXPECT_EQ(take(), expected);
  EXPECT_EQ(navigation->viewControllers(), Stack{first});
  // With only the root left there is nothing to pop, so the result is empty.
  EXPECT_TRUE(navigation->popToRootViewController(false).empty());
}

TEST_F(NavigationTest, AStackOffScreenChangesQuietlyAndShowsOnlyItsTopWhenShown) {
  auto first = make("first");
  auto second = make("second");
  auto navigation = NavigationController::withRoot(first);
  navigation->pushViewController(second, false);
  navigation->setNavigationBarHidden(true, false);
  EXPECT_EQ(take(), (Journal{"first.willMoveTo(NavigationController)",
                             "first.didMoveTo(NavigationController)",
                             "second.willMoveTo(NavigationController)",
                             "second.didMoveTo(NavigationController)"}));
  EXPECT_FALSE(first->isViewLoaded()) << "nothing loads a view before it is needed";

  // On being shown, only the top controller, second, loads and appears; first stays unloaded, and
  // the hidden navigation bar set earlier is kept.
  window->setRootViewController(navigation);
  EXPECT_EQ(take(), (Journal{"second.didLoad", "second.willAppear", "second.didAppear"}));
  EXPECT_TRUE(navigation->navigationBarHidden());
}

TEST_F(NavigationTest, PushingAControllerThatIsAlreadyPlacedIsRefused) {
  auto first = make("first");
  auto navigation = showNavigation(first);
  auto other = NavigationController::withRoot(make("elsewhere"));
  take();
  // Each entry is refused: one already in this stack, one inside another stack, a null pointer,
  // and the navigation controller itself. Each refusal writes exactly one log line.
  const Stack refused{first, other->topViewController(), nullptr, navigation};
  for (const auto& controller : refused) {
    navigation->pushViewController(controller, false);
  }
  EXPECT_EQ(navigation->viewControllers(), Stack{first});
  EXPECT_EQ(logLines.size(), refused.size());
  EXPECT_TRUE(take().empty());
}

TEST_F(NavigationTest, SetViewControllersSwapsTheTopAndKeepsSharedControllers) {
  auto first = make("first");
  auto navigation = showNavigation(first);
  auto second = make("second");
  auto third = make("third");
  navigation->pushViewController(second, false);
  take();

  // second is kept, so it gets no move calls, only disappear calls as it stops being the top;
  // first is dropped, and third is added and appears.
  navigation->setViewControllers({second, third}, false);
  EXPECT_EQ(navigation->viewControllers(), (Stack{second, third}));
  EXPECT_EQ(first->parentViewController(), nullptr);
  EXPECT_EQ(second->parentViewController(), navigation);
  EXPECT_EQ(take(), (Journal{"first.willMoveTo(none)", "third.willMoveTo(NavigationController)",
                             "second.willDisappear", "first.didMoveTo(none)", "third.didLoad",
                             "third.willAppear", "second.didDisappear", "third.didAppear",
                             "third.didMoveTo(NavigationController)"}));
}

TEST_F(NavigationTest, ResizingTheNavigationViewResizesTheTopView) {
  auto first = make("first");
  auto navigation = showNavigation(first);
  // Changing the navigation view's frame lays out the top view again to the new bounds.
  navigation->view()->setFrame(Rect{0, 0, 300, 504});
  EXPECT_EQ(first->view()->frame(), (Rect{0, 0, 300, 504}));
}

TEST_F(NavigationTest, TabBarShowsAndForwardsToTheSelectedTabOnly) {
  auto tabs = std::make_shared<TabBarController>();
  auto first = make("first");
  auto second = make("second");
  tabs->setViewControllers({first, second});
  EXPECT_EQ(tabs->selectedIndex(), 0u);
  window->setRootViewController(tabs);
  take();
  EXPECT_EQ(tabs->selectedViewController(), first);
  EXPECT_EQ(tabs->view()->subviews(), Views{first->view()});

  tabs->setSelectedIndex(1);
  EXPECT_EQ(take(), (Journal{"first.willDisappear", "second.didLoad", "second.willAppear",
                             "first.didDisappear", "second.didAppear"}));
  EXPECT_EQ(tabs->view()->subviews(), Views{second->view()});

  // An index out of range (two tabs, index 7) and a controller that is not among the tabs are both
  // ignored, so the selection stays on second and nothing is journaled.
  tabs->setSelectedIndex(7);
  tabs->setSelectedViewController(make("stranger"));
  EXPECT_EQ(tabs->selectedViewController(), second);
  EXPECT_TRUE(take().empty());

  // Emptying the tabs resets the selection to kNoSelection and the selected controller to null.
  tabs->setViewControllers({});
  EXPECT_EQ(tabs->selectedIndex(), TabBarController::kNoSelection);
  EXPECT_EQ(tabs->selectedViewController(), nullptr);
}

}  // namespace
}  // namespace platform::ui::testing
