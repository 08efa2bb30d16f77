/*
 * Keeps the process-wide application state and acts out a device rotation. rotate() records the
 * orientation and matches the main screen's bounds to it. It then sizes the key window to those
 * bounds, tells each visible controller in the order visibleViewControllers() yields, and posts
 * the change notification. The key window is held by a weak reference, so it may be gone between
 * calls.
 */
#include "platform/ui/Application.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace platform::ui {
namespace {

// A pre-order walk: a controller comes before its children, and a root-level controller's children
// come before what it presents.
void collectVisible(const std::shared_ptr<ViewController>& controller,
                    std::vector<std::shared_ptr<ViewController>>& out) {
  if (controller->isVisible()) {
    out.push_back(controller);
  }
  for (const auto& child : controller->childViewControllers()) {
    collectVisible(child, out);
  }
  // Only the outermost container presents; a child would answer with its container's.
  if (!controller->parentViewController()) {
    if (const auto presented = controller->presentedViewController()) {
      collectVisible(presented, out);
    }
  }
}

}  // namespace

Application& Application::shared() {
  static Application application;
  return application;
}

bool Application::openURL(const std::string& url) {
  openedURLs_.push_back(url);
  return true;
}

std::vector<std::shared_ptr<ViewController>> Application::visibleViewControllers() const {
  std::vector<std::shared_ptr<ViewController>> visible;
  if (const auto window = keyWindow()) {
    if (const auto root = window->rootViewController()) {
      collectVisible(root, visible);
    }
  }
  return visible;
}

void Application::rotate(InterfaceOrientation orientation, double duration) {
  statusBarOrientation_ = orientation;

  auto& screen = Screen::main();
  const Rect bounds = screen.bounds();
  const bool wide = bounds.width() > bounds.height();
  // Width and height are swapped only when the aspect disagrees with the orientation, so repeated
  // calls hold steady: a 320x568 screen turned to landscape becomes 568x320, and a second
  // landscape call leaves it as it is.
  if ((isLandscape(orientation) && !wide) || (isPortrait(orientation) && wide)) {
    screen.setBounds(Rect{bounds.origin, Size{bounds.height(), bounds.width()}});
  }
  if (const auto window = keyWindow()) {
    window->setFrame(screen.bounds());
  }

  // Collected first: a screen may change what is on screen while it handles the rotation.
  for (const auto& controller : visibleViewControllers()) {
    controller->willAnimateRotationToInterfaceOrientation(orientation, duration);
  }
  NotificationCenter::defaultCenter().post(DeviceOrientationDidChangeNotification);
}

void Application::reset() {
  keyWindow_.reset();
  statusBarOrientation_ = InterfaceOrientation::Portrait;
  reduceTransparency_ = false;
  openedURLs_.clear();
}

}  // namespace platform::ui
