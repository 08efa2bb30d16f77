/*
 * Keeps the tabs as child view controllers plus an index into them, and shows only the selected
 * child's view inside the container view. Replacing the tabs or changing the selection brackets
 * the swap with appearance transitions, but only while this controller is visible. The container's
 * layout callback refits the selected view. selectedViewController returns null for any index past
 * the tabs, including kNoSelection.
 */
#include "platform/ui/TabBarController.h"

#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace platform::ui {

void TabBarController::loadView() {
  // The callback captures a weak pointer so the container view does not keep this controller
  // alive; once the controller is gone the callback does nothing.
  std::weak_ptr<TabBarController> weakSelf =
      std::static_pointer_cast<TabBarController>(shared_from_this());
  setView(makeContainerView(Screen::main().bounds(), [weakSelf] {
    if (const auto self = weakSelf.lock()) {
      self->fitSelectedView();
    }
  }));
  showSelectedView();
}

void TabBarController::setViewControllers(
    const std::vector<std::shared_ptr<ViewController>>& controllers) {
  // Held so this controller can be passed to didMoveToParentViewController and stays alive through
  // the child callbacks.
  const auto self = shared_from_this();
  const auto leaving = selectedViewController();
  const bool onScreen = isVisible();
  if (onScreen && leaving) {
    leaving->beginAppearanceTransition(false, false);
  }
  const auto old = viewControllers();
  for (const auto& controller : old) {
    controller->willMoveToParentViewController(nullptr);
    if (const auto view = controller->viewIfLoaded()) {
      view->removeFromSuperview();
    }
    controller->removeFromParentViewController();
  }
  // Null controllers, and ones already under another parent or presented elsewhere, are skipped,
  // so there may be fewer tabs than controllers passed.
  for (const auto& controller : controllers) {
    if (controller && !controller->parentViewController() &&
        !controller->presentingViewController()) {
      addChildViewController(controller);
    }
  }
  selectedIndex_ = viewControllers().empty() ? kNoSelection : 0;
  showSelectedView();
  const auto arriving = selectedViewController();
  // The begin calls precede the end calls. The leaving tab starts disappearing before the views
  // swap, the arriving one starts appearing after, and then both finish.
  if (onScreen && arriving) {
    arriving->beginAppearanceTransition(true, false);
  }
  if (onScreen && leaving) {
    leaving->endAppearanceTransition();
  }
  if (onScreen && arriving) {
    arriving->endAppearanceTransition();
  }
  // Children hear didMove only after all of them are added and the selection is settled.
  for (const auto& controller : viewControllers()) {
    controller->didMoveToParentViewController(self);
  }
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
  const auto& tabs = viewControllers();
  return selectedIndex_ < tabs.size() ? tabs[selectedIndex_] : nullptr;
}

void TabBarController::setSelectedViewController(
    const std::shared_ptr<ViewController>& controller) {
  const auto& tabs = viewControllers();
  for (std::size_t index = 0; index < tabs.size(); ++index) {
    if (tabs[index] == controller) {
      setSelectedIndex(index);
      return;
    }
  }
}

void TabBarController::setSelectedIndex(std::size_t index) {
  // Reselecting the current tab does nothing, so it fires no appearance callbacks.
  if (index >= viewControllers().size() || index == selectedIndex_) {
    return;
  }
  const auto leaving = selectedViewController();
  const auto arriving = viewControllers()[index];
  const bool onScreen = isVisible();
  if (onScreen && leaving) {
    leaving->beginAppearanceTransition(false, false);
  }
  selectedIndex_ = index;
  showSelectedView();
  if (onScreen) {
    arriving->beginAppearanceTransition(true, false);
    if (leaving) {
      leaving->endAppearanceTransition();
    }
    arriving->endAppearanceTransition();
  }
}

std::vector<std::shared_ptr<ViewController>> TabBarController::childViewControllersForAppearance()
    const {
  if (auto selected = selectedViewController()) {
    return {selected};
  }
  return {};
}

void TabBarController::showSelectedView() {
  showOnlyChildView(selectedViewController());
}

void TabBarController::fitSelectedView() {
  fitChildView(selectedViewController());
}

}  // namespace platform::ui
