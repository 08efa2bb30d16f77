/*
 * Tests parent-child containment of view controllers. Adding a child sends willMoveTo but leaves
 * didMoveTo to the caller. Moving a child to a new parent detaches it from the old one first, and
 * a child links to its parent only weakly. It also checks that navigationController() finds the
 * nearest navigation controller up the parent chain. Finally, children whose views are shown
 * follow their parent's appearance calls, while children that are not shown do not.
 */
#include <memory>
#include <vector>

#include "ControllerFixture.h"
#include "platform/ui/NavigationController.h"

namespace platform::ui::testing {
namespace {

using Children = std::vector<std::shared_ptr<ViewController>>;
using ContainmentTest = ControllerTest;

TEST_F(ContainmentTest, AChildMovesBetweenParentsAndDoesNotKeepItsParentAlive) {
  auto parent = make("parent");
  auto other = make("other");
  auto child = make("child");

  parent->addChildViewController(child);
  // Adding the same child twice journals only one willMoveTo, because the repeated add is ignored.
  parent->addChildViewController(child);
  EXPECT_EQ(take(), (Journal{"child.willMoveTo(parent)"})) << "didMove is the caller's to send";
  EXPECT_EQ(parent->childViewControllers(), Children{child});
  EXPECT_EQ(child->parentViewController(), parent);

  // Re-parenting first removes the child from its old parent, which sends didMoveTo(none), and
  // only then announces the new parent.
  other->addChildViewController(child);
  EXPECT_EQ(take(), (Journal{"child.didMoveTo(none)", "child.willMoveTo(other)"}));
  EXPECT_TRUE(parent->childViewControllers().empty());
  EXPECT_EQ(child->parentViewController(), other);

  child->removeFromParentViewController();
  // The second removal finds no parent and writes nothing.
  child->removeFromParentViewController();
  EXPECT_EQ(take(), (Journal{"child.didMoveTo(none)"}));
  EXPECT_TRUE(other->childViewControllers().empty());

  // The parent owns its children; a child's link to its parent is weak.
  std::weak_ptr<ViewController> weakParent = parent;
  parent->addChildViewController(child);
  // Releasing the test's strong reference frees the parent, which shows that the child's link to
  // it does not keep it alive.
  parent.reset();
  EXPECT_TRUE(weakParent.expired());
  EXPECT_EQ(child->parentViewController(), nullptr);
}

TEST_F(ContainmentTest, NavigationControllerIsTheNearestOneAbove) {
  auto outerTop = make("outerTop");
  auto outer = NavigationController::withRoot(outerTop);
  auto holder = make("holder");
  auto deep = make("deep");
  holder->addChildViewController(deep);
  outer->pushViewController(holder, false);
  auto innerTop = make("innerTop");
  auto inner = NavigationController::withRoot(innerTop);
  outer->pushViewController(inner, false);

  EXPECT_EQ(deep->navigationController(), outer) << "through a plain container";
  EXPECT_EQ(innerTop->navigationController(), inner);
  EXPECT_EQ(inner->navigationController(), outer);
  EXPECT_EQ(outer->navigationController(), nullptr);
  EXPECT_EQ(make("alone")->navigationController(), nullptr);
}

TEST_F(ContainmentTest, ChildrenWhoseViewsAreShownFollowTheirParentsAppearance) {
  auto root = showRoot();
  // The popover's content: a child whose view covers the root's, shown by hand as a container
  // would.
  auto content = make("content");
  root->addChildViewController(content);
  root->view()->addSubview(content->view());
  content->beginAppearanceTransition(true, false);
  // The doubled begin and end calls each collapse into a single willAppear and a single didAppear
  // in the journal below.
  content->beginAppearanceTransition(true, false);
  content->endAppearanceTransition();
  content->endAppearanceTransition();
  content->didMoveToParentViewController(root);
  // A child whose view is not shown anywhere.
  auto offscreen = make("offscreen");
  root->addChildViewController(offscreen);
  EXPECT_EQ(take(), (Journal{"content.willMoveTo(root)", "content.didLoad", "content.willAppear",
                             "content.didAppear", "content.didMoveTo(root)",
                             "offscreen.willMoveTo(root)"}));

  // Covered by a presentation, then revealed: the shown child follows, the other does not.
  auto sheet = make("sheet");
  // The sheet covers the root, so the shown content child hears willDisappear and didDisappear
  // right after the root, while offscreen hears nothing.
  root->presentViewController(sheet, false);
  EXPECT_EQ(take(), (Journal{"sheet.didLoad", "root.willDisappear", "content.willDisappear",
                             "sheet.willAppear", "root.didDisappear", "content.didDisappear",
                             "sheet.didAppear"}));
  sheet->dismissViewController(false);
  EXPECT_EQ(take(), (Journal{"sheet.willDisappear", "root.willAppear", "content.willAppear",
                             "sheet.didDisappear", "root.didAppear", "content.didAppear"}));
  EXPECT_TRUE(content->isVisible());
  EXPECT_FALSE(offscreen->isVisible());
}

}  // namespace
}  // namespace platform::ui::testing
