#include "platform/ui/Window.h"

#include <utility>

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

Window::Window() : Window(Screen::main().bounds()) {}

Window::Window(Rect frame) : View(frame) {}

Window::~Window() = default;

void Window::setRootViewController(const std::shared_ptr<ViewController>& controller) {
  if (controller == rootViewController_) {
    return;
  }
  const auto old = rootViewController_;
  if (old) {
    old->beginAppearanceTransition(false, false);
  }
  rootViewController_ = controller;
  if (old) {
    if (const auto oldView = old->viewIfLoaded(); oldView && oldView->superview().get() == this) {
      oldView->removeFromSuperview();
    }
  }
  if (controller) {
    const auto rootView = controller->view();
    rootView->setFrame(bounds());
    // At the bottom: an overlay added to the window before stays above the game's screens.
    insertSubview(rootView, 0);
    controller->beginAppearanceTransition(true, false);
  }
  if (old) {
    old->endAppearanceTransition();
  }
  if (controller) {
    controller->endAppearanceTransition();
  }
}

void Window::makeKeyAndVisible() {
  setHidden(false);
  Application::shared().setKeyWindow(selfAs<Window>());
}

bool Window::isKeyWindow() const {
  return Application::shared().keyWindow().get() == this;
}

void Window::setFrame(const Rect& frame) {
  View::setFrame(frame);
  // The root's view and every presented screen's view cover the whole window.
  const auto children = subviews();
  for (const auto& child : children) {
    const auto controller = child->viewController();
    if (controller &&
        (controller == rootViewController_ ||
         (!controller->parentViewController() && controller->presentingViewController()))) {
      child->setFrame(bounds());
    }
  }
}

std::shared_ptr<ViewController> Window::topPresentedViewController() const {
  auto top = rootViewController_;
  while (top) {
    auto presented = top->presentedViewController();
    if (!presented) {
      break;
    }
    top = std::move(presented);
  }
  return top;
}

std::shared_ptr<View> Window::sendTouch(TouchPhase phase, Point windowPoint) {
  return dispatcher().send(phase, windowPoint);
}

std::shared_ptr<View> Window::tap(Point windowPoint) {
  return dispatcher().tap(windowPoint);
}

TouchDispatcher& Window::dispatcher() {
  // Not in the constructor: no shared pointer owns the window yet there.
  if (!dispatcher_.root()) {
    dispatcher_.setRoot(selfAs<View>());
  }
  return dispatcher_;
}

}  // namespace platform::ui
