/*
 * Keeps a stack of child controllers, root first, as this controller's children. Every change
 * (withRoot, push, pop, pop to root) goes through setViewControllers. That method checks the new
 * stack and sends membership callbacks. While this controller is visible and the top changes, it
 * also runs the appearance transitions. It then shows only the top view. loadView builds the
 * container view, whose layout callback refits the top view. accepts() decides which controllers
 * may enter a stack.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>
#include <set>

#include "platform/foundation/Log.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace platform::ui {
namespace {

// Linear search by pointer identity, so two distinct controllers of the same class never match.
bool contains(const std::vector<std::shared_ptr<ViewController>>& list,
              const std::shared_ptr<ViewController>& controller) {
  return std::find(list.begin(), list.end(), controller) != list.end();
}

}  // namespace

std::shared_ptr<NavigationController> NavigationController::withRoot(
    const std::shared_ptr<ViewController>& root) {
  auto navigation = std::make_shared<NavigationController>();
  // A null root leaves the stack empty rather than holding a null entry.
  if (root) {
    navigation->setViewControllers({root});
  }
  return navigation;
}

void NavigationController::loadView() {
  // Captured weakly so the view's callback holds no strong reference back to its controller; once
  // the controller is gone the callback does nothing.
  std::weak_ptr<NavigationController> weakSelf =
      std::static_pointer_cast<NavigationController>(shared_from_this());
  setView(makeContainerView(Screen::main().bounds(), [weakSelf] {
    if (const auto self = weakSelf.lock()) {
      self->fitTopView();
    }
  }));
  // A stack set before the view existed had nowhere to put its top view, so it is placed here.
  showTopView();
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
  const auto& stack = viewControllers();
  return stack.empty() ? nullptr : stack.back();
}

std::vector<std::shared_ptr<ViewController>>
NavigationController::childViewControllersForAppearance() const {
  // Appearance calls are forwarded only to the top controller, since only its view is shown.
  if (auto top = topViewController()) {
    return {top};
  }
  return {};
}

// Refuses null, this controller itself, a child of another parent, and a parentless controller
// that is presented. A child of this controller passes, which setViewControllers needs when it
// re-checks members that stay.
bool NavigationController::accepts(const std::shared_ptr<ViewController>& controller) const {
  if (!controller || controller.get() == this) {
    return false;
  }
  const auto parent = controller->parentViewController();
  if (parent && parent.get() != this) {
    return false;
  }
  return parent || !controller->presentingViewController();
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller,
                                              bool animated) {
  // accepts() lets through controllers already parented here, so membership is checked separately
  // to stop a second copy.
  if (!accepts(controller) || contains(viewControllers(), controller)) {
    Log::write("Refused to push " + (controller ? controller->className() : "nothing") +
               ": it is already in a stack, a container or presented");
    return;
  }
  auto stack = viewControllers();
  stack.push_back(controller);
  setViewControllers(stack, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
  auto stack = viewControllers();
  // The root is never popped: a stack of one or none returns nullptr and changes nothing.
  if (stack.size() < 2) {
    return nullptr;
  }
  auto popped = stack.back();
  stack.pop_back();
  setViewControllers(stack, animated);
  return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(
    bool animated) {
  const auto stack = viewControllers();
  if (stack.size() < 2) {
    return {};
  }
  // For a stack [A, B, C] this returns [B, C] and leaves [A].
  std::vector<std::shared_ptr<ViewController>> popped(stack.begin() + 1, stack.end());
  setViewControllers({stack.front()}, animated);
  return popped;
}

void NavigationController::setViewControllers(
    const std::vector<std::shared_ptr<ViewController>>& controllers, bool animated) {
  // A repeated controller shrinks the set: [A, B, A] gives 2 distinct against 3 entries and is
  // refused.
  const std::set<std::shared_ptr<ViewController>> distinct(controllers.begin(), controllers.end());
  if (distinct.size() != controllers.size() ||
      !std::all_of(controllers.begin(), controllers.end(),
                   [this](const auto& controller) { return accepts(controller); })) {
    Log::write("Refused a navigation stack with a missing, repeated or foreign controller");
    return;
  }
  const auto self = shared_from_this();
  const auto old = viewControllers();
  const auto leaving = old.empty() ? nullptr : old.back();
  const auto arriving = controllers.empty() ? nullptr : controllers.back();
  // Appearance calls happen only when the top actually changes while visible. Replacing
  // controllers beneath an unchanged top sends none, and so does any change while off screen.
  const bool changesTop = leaving != arriving && isVisible();
  lastChangeAnimated_ = animated;

  // Membership first, as on the phone platform: each controller learns it is leaving or
  // joining before any appearance call.
  std::vector<std::shared_ptr<ViewController>> removed;
  std::vector<std::shared_ptr<ViewController>> added;
  // Leaving controllers hear willMove(nullptr) before anything else changes.
  for (const auto& controller : old) {
    if (!contains(controllers, controller)) {
      controller->willMoveToParentViewController(nullptr);
      removed.push_back(controller);
    }
  }
  for (const auto& controller : controllers) {
    if (!contains(old, controller)) {
      // didMoveToParentViewController for added controllers waits until the end, after the
      // appearance calls.
      addChildViewController(controller);
      added.push_back(controller);
    }
  }
  if (changesTop && leaving) {
    leaving->beginAppearanceTransition(false, animated);
  }
  // Views and parent links of removed controllers go only after the old top has begun
  // disappearing.
  for (const auto& controller : removed) {
    if (const auto view = controller->viewIfLoaded()) {
      view->removeFromSuperview();
    }
    controller->removeFromParentViewController();
  }
  // Only kept and added controllers remain as children now, and they are passed in the new stack
  // order.
  arrangeChildViewControllers(controllers);
  showTopView();
  if (changesTop && arriving) {
    arriving->beginAppearanceTransition(true, animated);
  }
  if (changesTop && leaving) {
    leaving->endAppearanceTransition();
  }
  if (changesTop && arriving) {
    arriving->endAppearanceTransition();
  }
  // Added controllers hear didMove last, after any appearance transition has ended.
  for (const auto& controller : added) {
    controller->didMoveToParentViewController(self);
  }
}

// Both values are only stored; nothing is redrawn.
void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
  navigationBarHidden_ = hidden;
  lastChangeAnimated_ = animated;
}

void NavigationController::showTopView() {
  showOnlyChildView(topViewController());
}

void NavigationController::fitTopView() {
  fitChildView(topViewController());
}

}  // namespace platform::ui
