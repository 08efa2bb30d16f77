/*
 * Tests modal presentation on the controller fixture. Animated changes update the presented and
 * presenting links at once but hold the did calls and the completion until the transition duration
 * has run on the main run loop. Dismissal follows fixed rules: a controller inside a presented
 * container dismisses the whole container, and a controller that presents something takes down
 * what it presents and everything above it. A controller that neither presents nor was presented
 * does nothing. Presenting while already presenting, or presenting a controller that is already
 * placed, is refused with a log line and no completion.
 */
#include <memory>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "platform/ui/NavigationController.h"

namespace platform::ui::testing {
namespace {

using PresentationTest = ControllerTest;

// The top-most screen as the kit's overlay finds it: from the key window's root, follow what
// each controller presents.
std::shared_ptr<ViewController> topController() {
  return Application::shared().keyWindow()->topPresentedViewController();
}

TEST_F(PresentationTest, APresentedStackClosesWhenItsRootScreenDismissesItself) {
  auto root = showRoot();
  auto screen = make("screen");
  auto navigation = NavigationController::withRoot(screen);
  take();

  int presentedCompletions = 0;
  // The call is animated, so the completion counter is checked only after the run loop has
  // advanced past the transition.
  root->presentViewController(navigation, true, [&] { ++presentedCompletions; });
  // The model changes at once; the "did" calls and the completion wait for the animation.
  EXPECT_EQ(take(), (Journal{"screen.didLoad", "root.willDisappear*", "screen.willAppear*"}));
  EXPECT_EQ(root->presentedViewController(), navigation);
  EXPECT_EQ(navigation->presentingViewController(), root);
  // screen is not itself presented, so the lookup goes up to the container that actually was.
  EXPECT_EQ(screen->presentingViewController(), root) << "through its navigation controller";
  EXPECT_EQ(topController(), navigation);
  EXPECT_TRUE(navigation->isBeingPresented());
  EXPECT_EQ(window->subviews().back(), navigation->view());
  EXPECT_EQ(navigation->view()->frame(), window->bounds());

  // At 0.2 seconds the transition is still running and nothing finishes; the next 0.1 completes
  // it, so kTransitionDuration is above 0.2 and at most 0.3.
  RunLoop::main().advance(0.2);
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(presentedCompletions, 0);
  RunLoop::main().advance(0.1);
  EXPECT_EQ(take(), (Journal{"root.didDisappear*", "screen.didAppear*"}));
  EXPECT_EQ(presentedCompletions, 1);
  EXPECT_FALSE(navigation->isBeingPresented());

  auto pushed = make("pushed");
  navigation->pushViewController(pushed, false);
  take();

  // The root screen of the stack asks to be dismissed: the whole presented stack goes.
  int dismissedCompletions = 0;
  // screen is the stack's root, not its top. Dismissing from inside the presented container
  // dismisses the whole container, so pushed, the visible top, is the one that hears
  // willDisappear.
  screen->dismissViewController(true, [&] { ++dismissedCompletions; });
  EXPECT_EQ(take(), (Journal{"pushed.willDisappear*", "root.willAppear*"}));
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(navigation->presentingViewController(), nullptr);
  EXPECT_TRUE(navigation->isBeingDismissed());
  // The container's view leaves the window at the start of the animated dismissal, while
  // isBeingDismissed stays true until the transition ends.
  EXPECT_EQ(navigation->view()->superview(), nullptr);
  EXPECT_EQ(topController(), root);

  // Twice is safe: the second call finds nothing to dismiss.
  screen->dismissViewController(true, [&] { ++dismissedCompletions; });
  finishTransitions();
  EXPECT_EQ(take(), (Journal{"pushed.didDisappear*", "root.didAppear*"}));
  // The repeated dismissal added no completion; only the first one counted.
  EXPECT_EQ(dismissedCompletions, 1);
  EXPECT_FALSE(navigation->isBeingDismissed());
}

TEST_F(PresentationTest, DismissOnAControllerThatNeitherPresentsNorWasPresentedDoesNothing) {
  auto root = showRoot();
  // The popover's way of showing a screen: a child of the root, its view on top of the root's.
  auto content = make("content");
  auto popoverNavigation = NavigationController::withRoot(content);
  root->addChildViewController(popoverNavigation);
  root->view()->addSubview(popoverNavigation->view());
  popoverNavigation->didMoveToParentViewController(root);
  auto child = make("child");
  root->addChildViewController(child);
  take();

  // The cases cover the root with no presentation, a plain child, a screen inside a child
  // container, the child container itself, and a lone controller; none of them presents anything
  // or was presented.
  const std::vector<std::shared_ptr<ViewController>> cases{root, child, content, popoverNavigation,
                                                           make("alone")};
  int completions = 0;
  for (const auto& controller : cases) {
    controller->dismissViewController(true, [&] { ++completions; });
    controller->dismissViewController(false, [&] { ++completions; });
  }
  finishTransitions();
  // Neither the animated nor the unanimated call on any case runs a completion, even after the
  // transition time has passed.
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(popoverNavigation->parentViewController(), root);
  // The container keeps its parent, and its view keeps its superview.
  EXPECT_EQ(popoverNavigation->view()->superview(), root->view());
}

TEST_F(PresentationTest, DismissTakesDownWhatAControllerPresentsAndEverythingAboveIt) {
  auto root = showRoot();
  auto first = make("first");
  auto second = make("second");
  int completions = 0;
  root->presentViewController(first, false, [&] { ++completions; });
  EXPECT_EQ(completions, 1) << "without animation the completion runs before the call returns";
  first->presentViewController(second, false);
  take();
  EXPECT_EQ(topController(), second);

  // The middle one dismisses what it presents and stays.
  first->dismissViewController(false);
  // Only second and the revealed first get appearance calls; root stays covered and hears nothing.
  EXPECT_EQ(take(), (Journal{"second.willDisappear", "first.willAppear", "second.didDisappear",
                             "first.didAppear"}));
  EXPECT_EQ(root->presentedViewController(), first);
  EXPECT_EQ(first->presentedViewController(), nullptr);

  // From the root, the whole chain goes; the covered middle one hears nothing more.
  first->presentViewController(second, false);
  take();
  // Dismissing from root removes both first and second. Only the top, second, and the revealed
  // root are told, and the window is left with the root's view alone.
  root->dismissViewController(false);
  EXPECT_EQ(take(), (Journal{"second.willDisappear", "root.willAppear", "second.didDisappear",
                             "root.didAppear"}));
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(first->presentingViewController(), nullptr);
  EXPECT_EQ(second->presentingViewController(), nullptr);
  EXPECT_EQ(window->subviews(), std::vector<std::shared_ptr<View>>{root->view()});
}

TEST_F(PresentationTest, AScreenInsideAContainerPresentsFromTheOutermostContainer) {
  auto root = showRoot();
  auto screen = make("screen");
  auto navigation = NavigationController::withRoot(screen);
  root->presentViewController(navigation, false);
  auto sheet = make("sheet");
  screen->presentViewController(sheet, false);

  // Because screen sits in a presented container, sheet's presenter is navigation, while screen
  // still reports sheet as its presented controller.
  EXPECT_EQ(navigation->presentedViewController(), sheet);
  EXPECT_EQ(screen->presentedViewController(), sheet);
  EXPECT_EQ(sheet->presentingViewController(), navigation);
  EXPECT_EQ(topController(), sheet);

  // The screen presents something, so its dismissal takes that down and leaves the stack.
  screen->dismissViewController(false);
  EXPECT_EQ(root->presentedViewController(), navigation);
  EXPECT_EQ(navigation->presentedViewController(), nullptr);
  EXPECT_EQ(topController(), navigation);
}

TEST_F(PresentationTest, PresentingWhilePresentingIsRefusedWithALogLine) {
  auto root = showRoot();
  auto shown = make("shown");
  root->presentViewController(shown, false);
  auto child = make("child");
  root->addChildViewController(child);
  auto pushed = make("pushed");
  auto navigation = NavigationController::withRoot(pushed);
  take();

  struct Case {
    std::shared_ptr<ViewController> presenter;
    std::shared_ptr<ViewController> presented;
    std::string logged;
  };
  // The cases are a second presentation on root, and the same from root's child, which is
  // redirected to root and so logs root. The rest present root itself, present the already
  // presented shown, and present a controller inside a stack.
  const std::vector<Case> cases{
      {root, make("late"), "Refused to present late on root, which already presents shown"},
      {child, make("late"), "Refused to present late on root, which already presents shown"},
      {shown, root,
       "Refused to present root: it is already on screen, presented or inside a "
       "container"},
      {make("other"), shown,
       "Refused to present shown: it is already on screen, presented or "
       "inside a container"},
      {make("other"), pushed,
       "Refused to present pushed: it is already on screen, presented or "
       "inside a container"},
  };
  for (const auto& refused : cases) {
    // The log is cleared for each case, so each refusal can be shown to write exactly one log
    // line.
    logLines.clear();
    int completions = 0;
    refused.presenter->presentViewController(refused.presented, false, [&] { ++completions; });
    EXPECT_EQ(logLines, std::vector<std::string>{refused.logged});
    EXPECT_EQ(completions, 0);
  }
  EXPECT_EQ(root->presentedViewController(), shown);
  EXPECT_EQ(shown->presentedViewController(), nullptr);
  EXPECT_EQ(pushed->parentViewController(), navigation);
  EXPECT_TRUE(take().empty()) << "a refused controller is not even loaded";
}

TEST_F(PresentationTest, PresentingRightAfterAnAnimatedDismissalWorks) {
  // A token expiry: the root dismisses what it shows with animation, then at once presents the
  // login screen without animation.
  auto root = showRoot();
  auto panel = make("panel");
  root->presentViewController(panel, false);
  take();

  // The animated dismissal detaches panel at once, so the unanimated present right after it is
  // allowed. That present runs its whole lifecycle synchronously while panel's did call waits.
  root->dismissViewController(true);
  auto login = make("login");
  root->presentViewController(login, false);
  EXPECT_EQ(root->presentedViewController(), login);
  EXPECT_EQ(window->subviews().back(), login->view());
  EXPECT_EQ(panel->view()->superview(), nullptr);
  EXPECT_EQ(take(), (Journal{"panel.willDisappear*", "root.willAppear*", "login.didLoad",
                             "root.willDisappear", "login.willAppear", "root.didDisappear",
                             "login.didAppear"}));

  finishTransitions();
  // Only panel's didDisappear is left when the transition ends; root never gets its pending
  // didAppear because login has already covered it again.
  EXPECT_EQ(take(), (Journal{"panel.didDisappear*"}));
  EXPECT_EQ(root->presentedViewController(), login);
  EXPECT_TRUE(login->isVisible());
  EXPECT_FALSE(root->isVisible());
  EXPECT_TRUE(logLines.empty());
}

TEST_F(PresentationTest, ADismissedScreenIsFreedAndALateReplyFindsItGone) {
  auto root = showRoot();
  std::weak_ptr<ViewController> weakScreen;
  std::weak_ptr<ViewController> weakNavigation;
  int repliesHandled = 0;
  {
    auto screen = make("screen");
    auto navigation = NavigationController::withRoot(screen);
    weakScreen = screen;
    weakNavigation = navigation;
    root->presentViewController(navigation, false);
    // A server reply that arrives after the screen closed: it holds only a weak reference.
    RunLoop::main().schedule(1.0, [weakScreen, &repliesHandled] {
      if (const auto alive = weakScreen.lock()) {
        alive->view()->setHidden(true);
        ++repliesHandled;
      }
    });
    take();
    // Both strong locals go out of scope right after this call, which leaves the running
    // transition to keep the screen alive.
    screen->dismissViewController(true);
  }
  EXPECT_FALSE(weakScreen.expired()) << "kept alive until its transition ends";
  EXPECT_EQ(take(), (Journal{"screen.willDisappear*", "root.willAppear*"}));

  finishTransitions();
  EXPECT_EQ(take(), (Journal{"screen.didDisappear*", "root.didAppear*"}));
  // Once the transition ends, the screen and its navigation controller are freed.
  EXPECT_TRUE(weakScreen.expired());
  EXPECT_TRUE(weakNavigation.expired());

  RunLoop::main().advance(1.0);
  // At 1.0 seconds the reply runs, finds the screen gone and does nothing.
  EXPECT_EQ(repliesHandled, 0);
}

}  // namespace
}  // namespace platform::ui::testing
