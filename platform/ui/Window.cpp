#include "platform/ui/Window.h"

#include <algorithm>
#include <mutex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/foundation/RunLoop.h"

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

namespace {

// Every window alive. The constructor cannot take a weak pointer to itself yet, so the list holds
// addresses the destructor takes out again, and each is reached through its own weak pointer:
// a window being destroyed, or one no shared pointer owns, is skipped.
struct LiveWindows {
  std::mutex mutex;
  std::vector<Window*> windows;
};

// Never destroyed: a window held by a global outlives every function-local static, and its
// destructor still takes it out of the list.
LiveWindows& liveWindows() {
  union Immortal {
    Immortal() : value() {}
    ~Immortal() {}
    LiveWindows value;
  };
  static Immortal immortal;
  return immortal.value;
}

void laysOutAtTurnEnd() {
  static const bool observing = [] {
    platform::RunLoop::main().addTurnObserver(&Window::layoutAllWindows);
    return true;
  }();
  (void)observing;
}

// Front-most first: a later subview is drawn over the earlier ones, and a subview over its
// superview.
std::shared_ptr<View> frontMost(const std::shared_ptr<View>& view,
                                const std::function<bool(const View&)>& matches,
                                const std::function<bool(const View&)>& inSight) {
  if (view->isHidden()) {
    return nullptr;
  }
  const auto& children = view->subviews();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if (auto found = frontMost(*child, matches, inSight)) {
      return found;
    }
  }
  return matches(*view) && inSight(*view) ? view : nullptr;
}

// A plain view with no recogniser does nothing with a touch: as the root's view it is the
// ground the game's own picture shows through. A view of a class of its own, or one with a
// recogniser (a screen's background tap), handles touches and takes them as before.
bool isGround(const View& rootView) {
  return typeid(rootView) == typeid(View) && rootView.gestureRecognizers().empty();
}

// Whether a screen presented over the root is in place, covering the game. One still rising into
// place covers only what shows of it.
bool presentsInPlace(const std::shared_ptr<ViewController>& root) {
  for (auto screen = root ? root->presentedViewController() : nullptr; screen;
       screen = screen->presentedViewController()) {
    const auto view = screen->viewIfLoaded();
    if (!view || !ViewAnimation::isSlidingIn(*view)) {
      return true;
    }
  }
  return false;
}

}  // namespace

Window::Window() : Window(Screen::main().bounds()) {}

Window::Window(Rect frame) : View(frame) {
  auto& live = liveWindows();
  {
    std::lock_guard lock(live.mutex);
    live.windows.push_back(this);
  }
  laysOutAtTurnEnd();
}

Window::~Window() {
  auto& live = liveWindows();
  std::lock_guard lock(live.mutex);
  live.windows.erase(std::remove(live.windows.begin(), live.windows.end(), this),
                     live.windows.end());
}

void Window::layoutAllWindows() {
  std::vector<std::shared_ptr<Window>> windows;
  {
    auto& live = liveWindows();
    std::lock_guard lock(live.mutex);
    for (Window* window : live.windows) {
      if (auto owned = window->selfAs<Window>()) {
        windows.push_back(std::move(owned));
      }
    }
  }
  for (const auto& window : windows) {
    window->layoutIfNeeded();
  }
}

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

std::shared_ptr<View> Window::frontMostShown(const std::function<bool(const View&)>& matches,
                                             const std::shared_ptr<View>& within) const {
  const auto self = std::const_pointer_cast<View>(weak_from_this().lock());
  const auto top = within ? within : self;
  if (!top || (top != self && !top->isDescendantOf(*this))) {
    return nullptr;
  }
  const auto inSight = [this](const View& view) {
    const Rect viewBounds = view.bounds();
    if (!view.isVisibleOnScreen() || viewBounds.width() <= 0 || viewBounds.height() <= 0) {
      return false;
    }
    const Point centre = viewBounds.center();
    if (!bounds().contains(view.convertPointTo(centre, this))) {
      return false;
    }
    for (auto ancestor = view.superview(); ancestor && ancestor.get() != this;
         ancestor = ancestor->superview()) {
      if (ancestor->clipsToBounds() &&
          !ancestor->bounds().contains(view.convertPointTo(centre, ancestor.get()))) {
        return false;
      }
    }
    return true;
  };
  return frontMost(top, matches, inSight);
}

std::shared_ptr<View> Window::hitTest(Point point) {
  auto hit = View::hitTest(point);
  if (!hit) {
    return nullptr;
  }
  // A screen sliding in or away shows over everything on the window and takes no touch while it
  // moves: a touch on what shows of it is held here, never passed to what lies below.
  const auto sliding = ViewAnimation::slidingFrames(*this, ViewAnimation::presentationTime());
  if (std::any_of(sliding.begin(), sliding.end(),
                  [point](const Rect& shown) { return shown.contains(point); })) {
    return selfAs<View>();
  }
  const auto rootView = rootViewController_ ? rootViewController_->viewIfLoaded() : nullptr;
  if (hit.get() != this && (hit != rootView || !isGround(*rootView))) {
    return hit;
  }
  // Nothing on the ground took it. It is the game's unless a screen of the window lies over the
  // game there and takes no touches now: on a phone the game's view would not see it either.
  const bool rootBlocked = rootView && !rootView->isUserInteractionEnabled();
  return presentsInPlace(rootViewController_) || rootBlocked ? selfAs<View>() : nullptr;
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
