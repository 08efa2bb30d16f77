#include "platform/ui/ViewController.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"

namespace platform::ui {
namespace {

// A container's own view: it tells its controller when its frame changes, so the child's view
// can follow (rotation, a presentation laid over a resized window).
class ContainerView : public View {
 public:
  ContainerView(const Rect& frame, std::function<void()> onResize)
      : View(frame), onResize_(std::move(onResize)) {}

  void setFrame(const Rect& frame) override {
    View::setFrame(frame);
    if (onResize_) {
      onResize_();
    }
  }

 private:
  std::function<void()> onResize_;
};

std::string nameOf(const std::shared_ptr<ViewController>& controller) {
  return controller ? controller->className() : std::string("nothing");
}

// Whether `controller` is `context` or one of the controllers it was presented by; presenting it
// again would make the presentation chain a loop.
bool isInPresentationChain(const ViewController& controller, const ViewController& context) {
  for (auto presenter = context.shared_from_this(); presenter;
       presenter = presenter->presentingViewController()) {
    if (presenter.get() == &controller) {
      return true;
    }
  }
  return false;
}

// Runs `finish` when a presentation or dismissal ends: after the transition's length of run-loop
// time when animated, at once otherwise.
void endTransition(bool animated, std::function<void()> finish) {
  if (animated) {
    RunLoop::main().schedule(ViewController::kTransitionDuration, std::move(finish));
  } else {
    finish();
  }
}

}  // namespace

ViewController::ViewController() = default;

ViewController::~ViewController() = default;

// --- the view ---

std::shared_ptr<View> ViewController::view() {
  if (!view_) {
    loadView();
    if (!view_) {
      setView(std::make_shared<View>(Screen::main().bounds()));
    }
  }
  // A loader may have set the view before a shared pointer owned this controller.
  if (view_->viewController().get() != this) {
    view_->setViewController(weak_from_this());
  }
  if (!didLoad_) {
    didLoad_ = true;
    viewDidLoad();
  }
  return view_;
}

void ViewController::setView(const std::shared_ptr<View>& view) {
  if (view_ && view_ != view && view_->viewController().get() == this) {
    view_->setViewController({});
  }
  view_ = view;
  if (view_) {
    view_->setViewController(weak_from_this());
  }
}

void ViewController::loadView() {
  setView(std::make_shared<View>(Screen::main().bounds()));
}

std::shared_ptr<View> ViewController::makeContainerView(const Rect& frame,
                                                        std::function<void()> onResize) {
  return std::make_shared<ContainerView>(frame, std::move(onResize));
}

void ViewController::showOnlyChildView(const std::shared_ptr<ViewController>& shown) {
  const auto container = viewIfLoaded();
  if (!container) {
    return;
  }
  for (const auto& child : childViewControllers()) {
    const auto view = child->viewIfLoaded();
    if (child != shown && view && view->superview() == container) {
      view->removeFromSuperview();
    }
  }
  if (shown) {
    const auto shownView = shown->view();
    shownView->setFrame(container->bounds());
    if (shownView->superview() != container) {
      container->addSubview(shownView);
    }
  }
}

void ViewController::fitChildView(const std::shared_ptr<ViewController>& shown) {
  const auto container = viewIfLoaded();
  if (container && shown && shown->isViewLoaded()) {
    shown->view()->setFrame(container->bounds());
  }
}

// --- appearance ---

bool ViewController::isVisible() const {
  return appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared;
}

void ViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
  const auto keepAlive = weak_from_this().lock();
  if (isAppearing) {
    if (isVisible()) {
      return;
    }
    loadViewIfNeeded();
    appearance_ = Appearance::Appearing;
    appearanceAnimated_ = animated;
    viewWillAppear(animated);
    layoutViewIfNeeded();
  } else {
    if (!isVisible()) {
      return;
    }
    appearance_ = Appearance::Disappearing;
    appearanceAnimated_ = animated;
    viewWillDisappear(animated);
  }
  for (const auto& child : childViewControllersForAppearance()) {
    child->beginAppearanceTransition(isAppearing, animated);
  }
}

void ViewController::endAppearanceTransition() {
  const auto keepAlive = weak_from_this().lock();
  if (appearance_ == Appearance::Appearing) {
    appearance_ = Appearance::Appeared;
    viewDidAppear(appearanceAnimated_);
  } else if (appearance_ == Appearance::Disappearing) {
    appearance_ = Appearance::Disappeared;
    viewDidDisappear(appearanceAnimated_);
  } else {
    return;
  }
  for (const auto& child : childViewControllersForAppearance()) {
    child->endAppearanceTransition();
  }
}

std::vector<std::shared_ptr<ViewController>> ViewController::childViewControllersForAppearance()
    const {
  std::vector<std::shared_ptr<ViewController>> shown;
  if (!view_) {
    return shown;
  }
  for (const auto& child : children_) {
    if (child->view_ && child->view_->isDescendantOf(*view_)) {
      shown.push_back(child);
    }
  }
  return shown;
}

// --- layout ---

void ViewController::layoutViewIfNeeded() {
  if (!view_) {
    return;
  }
  const auto keepAlive = weak_from_this().lock();
  viewWillLayoutSubviews();
  view_->layoutIfNeeded();
  viewDidLayoutSubviews();
}

// --- child controllers ---

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
  if (!child || child.get() == this || child->parent_.lock().get() == this) {
    return;
  }
  if (child->parentViewController()) {
    child->removeFromParentViewController();
  }
  child->willMoveToParentViewController(shared_from_this());
  children_.push_back(child);
  child->parent_ = weak_from_this();
}

void ViewController::removeFromParentViewController() {
  const auto parent = parent_.lock();
  if (!parent) {
    return;
  }
  // The parent's list may hold the last reference to this controller.
  const auto keepAlive = weak_from_this().lock();
  auto& siblings = parent->children_;
  siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                [this](const auto& child) { return child.get() == this; }),
                 siblings.end());
  parent_.reset();
  didMoveToParentViewController(nullptr);
}

void ViewController::arrangeChildViewControllers(
    const std::vector<std::shared_ptr<ViewController>>& order) {
  if (order.size() == children_.size() &&
      std::is_permutation(order.begin(), order.end(), children_.begin())) {
    children_ = order;
  }
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
  for (auto ancestor = parent_.lock(); ancestor; ancestor = ancestor->parent_.lock()) {
    if (auto navigation = std::dynamic_pointer_cast<NavigationController>(ancestor)) {
      return navigation;
    }
  }
  return nullptr;
}

// --- presentation ---

std::shared_ptr<ViewController> ViewController::presentationContext() {
  auto context = shared_from_this();
  while (auto parent = context->parent_.lock()) {
    context = parent;
  }
  return context;
}

std::shared_ptr<ViewController> ViewController::presentedSelfOrAncestor() {
  for (auto controller = shared_from_this(); controller; controller = controller->parent_.lock()) {
    if (controller->presenting_.lock()) {
      return controller;
    }
  }
  return nullptr;
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
  if (presented_) {
    return presented_;
  }
  const auto parent = parent_.lock();
  return parent ? parent->presentedViewController() : nullptr;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
  if (auto presenter = presenting_.lock()) {
    return presenter;
  }
  const auto parent = parent_.lock();
  return parent ? parent->presentingViewController() : nullptr;
}

std::shared_ptr<Window> ViewController::windowFor(ViewController& controller) {
  if (controller.view_) {
    if (auto window = controller.view_->window()) {
      return window;
    }
  }
  return Application::shared().keyWindow();
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& controller,
                                           bool animated, Completion completion) {
  if (!controller) {
    return;
  }
  const auto context = presentationContext();
  if (context->presented_) {
    // The phone platform refuses this too; the caller's screen simply does not open.
    Log::write("Refused to present " + controller->className() + " on " + context->className() +
               ", which already presents " + nameOf(context->presented_));
    return;
  }
  if (controller->presenting_.lock() || controller->parent_.lock() ||
      (controller->view_ && controller->view_->superview()) ||
      isInPresentationChain(*controller, *context)) {
    Log::write("Refused to present " + controller->className() +
               ": it is already on screen, presented or inside a container");
    return;
  }

  context->presented_ = controller;
  controller->presenting_ = context;
  controller->beingPresented_ = true;

  const auto presentedView = controller->view();
  const auto window = windowFor(*context);
  if (window) {
    presentedView->setFrame(window->bounds());
    window->addSubview(presentedView);
    if (animated) {
      // It rises from below the window into place, as on a phone; its frame is in place at once.
      ViewAnimation::slideIn(presentedView, {0, window->bounds().height()}, kTransitionDuration);
    } else {
      // In place at once, also when it left rising or sliding away a moment ago.
      ViewAnimation::endSlide(*presentedView);
    }
    context->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
  }

  endTransition(animated, [context, controller, onScreen = window != nullptr,
                           completion = std::move(completion)] {
    controller->beingPresented_ = false;
    if (onScreen) {
      context->endAppearanceTransition();
      controller->endAppearanceTransition();
    }
    if (completion) {
      completion();
    }
  });
}

void ViewController::dismissViewController(bool animated, Completion completion) {
  std::shared_ptr<ViewController> presenter;
  if (const auto presented = presentedViewController()) {
    presenter = presented->presenting_.lock();
  } else if (const auto presentedOne = presentedSelfOrAncestor()) {
    presenter = presentedOne->presenting_.lock();
  }
  if (presenter) {
    presenter->dismissPresented(animated, std::move(completion));
  }
}

void ViewController::dismissPresented(bool animated, Completion completion) {
  // Everything above this controller goes: what it presents and what that presents in turn,
  // listed from the bottom up.
  std::vector<std::shared_ptr<ViewController>> chain;
  for (auto controller = presented_; controller; controller = controller->presented_) {
    chain.push_back(controller);
  }
  if (chain.empty()) {
    return;
  }
  const auto self = shared_from_this();

  // The model changes at once, so a dismissal twice is a no-op and a presentation right after
  // an animated dismissal is accepted.
  for (const auto& controller : chain) {
    controller->presenting_.reset();
    controller->presented_.reset();
    controller->beingPresented_ = false;
    controller->beingDismissed_ = true;
  }
  presented_.reset();

  // Only the top one is on screen; the ones it covered have disappeared already.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    (*it)->beginAppearanceTransition(false, animated);
  }
  // The top one, the one seen, goes down out of the window while the others go at once.
  const View* slidingAway = nullptr;
  if (const auto& top = chain.back()->view_; animated && top) {
    if (const auto over = top->superview()) {
      ViewAnimation::slideAway(top, {0, over->bounds().height()}, kTransitionDuration);
      slidingAway = top.get();
    }
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (const auto& view = (*it)->view_) {
      if (view.get() != slidingAway) {
        // Gone at once: a rise still running ends with it.
        ViewAnimation::endSlide(*view);
      }
      view->removeFromSuperview();
    }
  }
  const bool revealed = view_ && view_->window();
  if (revealed) {
    beginAppearanceTransition(true, animated);
  }

  // The dismissed controllers live until their transition ends, as on the phone platform; then
  // nothing here holds them.
  endTransition(animated,
                [self, chain = std::move(chain), revealed, completion = std::move(completion)] {
                  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                    (*it)->beingDismissed_ = false;
                    (*it)->endAppearanceTransition();
                  }
                  if (revealed) {
                    self->endAppearanceTransition();
                  }
                  if (completion) {
                    completion();
                  }
                });
}

}  // namespace platform::ui
