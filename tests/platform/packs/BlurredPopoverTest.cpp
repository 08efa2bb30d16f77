/*
 * Checks BlurredPopover, which adds a content controller as a child of a host and lays one
 * covering view over the host's view, with a dark blur behind the content's view. Each test starts
 * from showRoot and builds Recorders with make so that lifecycle calls land in the fixture's
 * journal. It reads those calls with take, which also clears them, so a bare take() after setup
 * drops calls the test does not check. showIn and dismiss change the state, and isShowing,
 * hostViewController, popoverView and blurView report it.
 */
#include <memory>

#include "PacksFixture.h"
#include "platform/packs/BlurredPopover.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

namespace platform::ui::testing {
namespace {

using BlurredPopoverTest = PacksTest;

TEST_F(BlurredPopoverTest, ShowsTheContentAsAChildOverTheHostWithoutPresentingIt) {
  auto root = showRoot();
  auto content = make("content");
  BlurredPopover popover(content);

  popover.showIn(root);
  // The content is parented before it loads, then appears, then gets didMoveTo, so containment
  // rather than presentation drives its appearance.
  EXPECT_EQ(take(), (Journal{"content.willMoveTo(root)", "content.didLoad", "content.willAppear",
                             "content.didAppear", "content.didMoveTo(root)"}));
  EXPECT_TRUE(popover.isShowing());
  EXPECT_EQ(popover.hostViewController(), root);
  EXPECT_EQ(content->parentViewController(), root);
  EXPECT_EQ(root->presentedViewController(), nullptr) << "not in the presented chain";
  EXPECT_EQ(content->presentingViewController(), nullptr);

  // One view on top of the host's, covering it: the blur behind, the content in front.
  const auto hostView = root->view();
  // The popover's view is the host view's last subview, which puts it in front; it, the blur and
  // the content's view all match the host's bounds.
  EXPECT_EQ(hostView->subviews().back(), popover.popoverView());
  EXPECT_EQ(popover.popoverView()->frame(), hostView->bounds());
  EXPECT_EQ(popover.popoverView()->subviews(),
            (std::vector<std::shared_ptr<View>>{popover.blurView(), content->view()}));
  EXPECT_EQ(popover.blurView()->frame(), hostView->bounds());
  EXPECT_EQ(popover.blurView()->effect(), BlurEffectStyle::Dark);
  EXPECT_EQ(content->view()->frame(), hostView->bounds());

  // The host can still present over it (the share sheet), and "dismiss" from the content is
  // not a way to close it.
  auto sheet = make("sheet");
  // Presenting over the root still works because the popover takes no place in the presented
  // chain, and a dismiss from the content finds nothing to dismiss.
  root->presentViewController(sheet, false);
  EXPECT_EQ(root->presentedViewController(), sheet);
  sheet->dismissViewController(false);
  content->dismissViewController(false);
  EXPECT_TRUE(popover.isShowing());
  EXPECT_EQ(content->parentViewController(), root);
}

TEST_F(BlurredPopoverTest, CoversTheHostViewThroughARotation) {
  auto root = showRoot();
  auto content = make("content");
  BlurredPopover popover(content);
  popover.showIn(root);

  // Rotating through the shared Application resizes the root view; all three frames must follow,
  // and they are checked against landscape bounds whose width exceeds their height.
  Application::shared().rotate(InterfaceOrientation::LandscapeLeft);
  const Rect landscape = root->view()->bounds();
  ASSERT_GT(landscape.width(), landscape.height());
  EXPECT_EQ(popover.popoverView()->frame(), landscape);
  EXPECT_EQ(popover.blurView()->frame(), landscape);
  EXPECT_EQ(content->view()->frame(), landscape);
}

TEST_F(BlurredPopoverTest, DismissTakesTheChildAndTheViewAwayAtOnce) {
  auto root = showRoot();
  auto content = make("content");
  BlurredPopover popover(content);
  popover.showIn(root);
  // Clears the show calls, so the next take() holds only what dismiss writes.
  take();

  popover.dismiss();
  EXPECT_EQ(take(), (Journal{"content.willMoveTo(none)", "content.willDisappear",
                             "content.didDisappear", "content.didMoveTo(none)"}))
      << "all before dismiss() returns: no animation";
  EXPECT_FALSE(popover.isShowing());
  EXPECT_EQ(popover.hostViewController(), nullptr);
  EXPECT_TRUE(root->childViewControllers().empty());
  EXPECT_EQ(popover.popoverView()->superview(), nullptr);
  EXPECT_EQ(content->view()->superview(), nullptr);
  EXPECT_TRUE(root->view()->subviews().empty());
  // No timer is left on the main run loop, which, together with the journal, shows that dismiss
  // schedules nothing for later.
  EXPECT_EQ(RunLoop::main().timerCount(), 0u);
  EXPECT_FALSE(content->isVisible());

  popover.dismiss();
  EXPECT_TRUE(take().empty()) << "a second dismiss does nothing";

  // Dismiss clears the host, so a later showIn attaches the same content again.
  popover.showIn(root);  // and it can be shown again
  EXPECT_EQ(content->parentViewController(), root);
  EXPECT_TRUE(content->isVisible());
}

TEST_F(BlurredPopoverTest, AScreenInANavigationControllerHearsItsAppearance) {
  auto root = showRoot();
  auto screen = make("screen");
  auto navigation = NavigationController::withRoot(screen);
  // The bar is hidden without animation so that setup finishes at once; the take() below drops the
  // setup calls.
  navigation->setNavigationBarHidden(true, false);
  BlurredPopover popover(navigation);
  take();

  popover.showIn(root);
  // Only the root screen's calls are journalled because the navigation controller itself is not a
  // Recorder, yet it passes appearance on to its screen.
  EXPECT_EQ(take(), (Journal{"screen.didLoad", "screen.willAppear", "screen.didAppear"}));
  EXPECT_TRUE(screen->isVisible());

  popover.dismiss();
  EXPECT_EQ(take(), (Journal{"screen.willDisappear", "screen.didDisappear"}));
  EXPECT_FALSE(screen->isVisible());
  EXPECT_EQ(screen->navigationController(), navigation) << "the stack itself is left alone";
}

TEST_F(BlurredPopoverTest, NeitherATapNorAFlingOnTheBlurClosesItOrReachesTheGame) {
  auto root = showRoot();
  int gameTaps = 0;
  auto gameButton = std::make_shared<Button>(Rect(10, 10, 50, 50));
  gameButton->addAction([&](const std::shared_ptr<View>&) { ++gameTaps; },
                        ControlEvent::TouchUpInside);
  root->view()->addSubview(gameButton);
  // Before the popover, a tap at (35, 35) falls inside the button's square from 10 to 60 and fires
  // its action once.
  ASSERT_EQ(window->tap({35, 35}), gameButton);
  ASSERT_EQ(gameTaps, 1);

  auto content = make("content");
  BlurredPopover popover(content);
  popover.showIn(root);
  // A content view that lets touches through, so they land on the blur itself.
  content->view()->setUserInteractionEnabled(false);

  // With the content view letting touches through, hit-testing the same point finds the blur,
  // which sits between the content and the game.
  EXPECT_EQ(window->tap({35, 35}), popover.blurView());
  // A drag from (35, 35) to (370, 600), followed by five seconds of run loop, must neither close
  // the popover nor fire the button.
  window->sendTouch(TouchPhase::Began, {35, 35});
  window->sendTouch(TouchPhase::Moved, {200, 300});
  window->sendTouch(TouchPhase::Moved, {370, 600});
  window->sendTouch(TouchPhase::Ended, {370, 600});
  RunLoop::main().advance(5);

  EXPECT_TRUE(popover.isShowing());
  EXPECT_EQ(content->parentViewController(), root);
  EXPECT_EQ(popover.popoverView()->superview(), root->view());
  EXPECT_EQ(gameTaps, 1) << "the game below gets nothing";
}

TEST_F(BlurredPopoverTest, ContentShownInACoveredHostAppearsWhenTheHostIsRevealed) {
  auto root = showRoot();
  auto sheet = make("sheet");
  root->presentViewController(sheet, false);
  take();

  auto content = make("content");
  BlurredPopover popover(content);
  // Shown while a sheet covers the root, the content is added and loaded but gets no appearance
  // calls.
  popover.showIn(root);
  EXPECT_EQ(take(),
            (Journal{"content.willMoveTo(root)", "content.didLoad", "content.didMoveTo(root)"}))
      << "nothing appears under a presented screen";
  EXPECT_FALSE(content->isVisible());

  sheet->dismissViewController(false);
  // Dismissing the sheet brings the root back, and in each phase the content's appearance call
  // comes right after the root's.
  EXPECT_EQ(take(), (Journal{"sheet.willDisappear", "root.willAppear", "content.willAppear",
                             "sheet.didDisappear", "root.didAppear", "content.didAppear"}));
}

TEST_F(BlurredPopoverTest, RefusesContentThatAlreadyHasAParentAndShowsOnlyOnce) {
  auto root = showRoot();
  auto other = make("other");
  auto adopted = make("adopted");
  other->addChildViewController(adopted);
  // The content already has a parent, so showIn refuses it, keeps the old parent and writes one
  // log line that names the content.
  BlurredPopover refused(adopted);
  refused.showIn(root);
  EXPECT_FALSE(refused.isShowing());
  EXPECT_EQ(adopted->parentViewController(), other);
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("adopted"), std::string::npos);

  auto content = make("content");
  BlurredPopover popover(content);
  popover.showIn(root);
  // A second showIn on a popover that is already showing adds no second child and no second view.
  popover.showIn(root);
  EXPECT_EQ(root->childViewControllers().size(), 1u);
  EXPECT_EQ(root->view()->subviews().size(), 1u);
}

TEST_F(BlurredPopoverTest, DroppingThePopoverLeavesItsScreenRunning) {
  auto root = showRoot();
  auto content = make("content");
  auto popover = std::make_shared<BlurredPopover>(content);
  popover->showIn(root);
  const auto view = popover->popoverView();
  take();

  // Destroying the popover object writes no lifecycle calls; the child and its view stay in the
  // host.
  popover.reset();
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(content->parentViewController(), root);
  EXPECT_EQ(view->superview(), root->view());
}

}  // namespace
}  // namespace platform::ui::testing
