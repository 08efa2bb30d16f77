#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/OutletOwner.h"

namespace platform::ui {

class NavigationController;
class View;
class Window;

// Manages one screen's view. The view loads on first access; containers (navigation, tab bar,
// a popover's host) hold child controllers; a controller may present another one full-screen
// over the window.
//
// Appearance: viewWillAppear/viewDidAppear when the view is shown (window root, push, presentation,
// a popover's content) or revealed again (pop, dismissal of what covered it); viewWillDisappear/
// viewDidDisappear when it is covered or removed. A controller hears each call at most once per
// change of state, a container before the children it shows. In a transition the leaving
// controller hears "will" before the arriving one, and "did" in the same order.
//
// Presentation: the model changes at once (presentedViewController, the views in the window);
// the "did" callbacks and the completion run after kTransitionDuration of run-loop time when
// animated, before the call returns when not.
class ViewController : public OutletOwner, public std::enable_shared_from_this<ViewController> {
 public:
  using Completion = std::function<void()>;

  // How long an animated presentation or dismissal takes on the run-loop clock.
  static constexpr double kTransitionDuration = 0.3;

  ViewController();
  ~ViewController() override;
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  // The class name used by dumps, the class registry and error messages.
  virtual std::string className() const { return "ViewController"; }

  // --- the view ---
  // Loads the view on first access (loadView, then viewDidLoad once).
  std::shared_ptr<View> view();
  bool isViewLoaded() const { return view_ != nullptr; }
  // The view without loading it.
  std::shared_ptr<View> viewIfLoaded() const { return view_; }
  void loadViewIfNeeded() { view(); }
  // The loader sets the view it built; viewDidLoad still runs on first access.
  void setView(const std::shared_ptr<View>& view);
  // Makes the view when nobody has set one: a plain view as large as the main screen.
  virtual void loadView();
  virtual void viewDidLoad() {}

  // --- appearance ---
  virtual void viewWillAppear(bool /*animated*/) {}
  virtual void viewDidAppear(bool /*animated*/) {}
  virtual void viewWillDisappear(bool /*animated*/) {}
  virtual void viewDidDisappear(bool /*animated*/) {}
  // Whether the view is on screen now (it has appeared, or is appearing).
  bool isVisible() const;
  // Containers call these around showing or hiding a child's view; a call that does not change
  // the state (appearing twice, ending with no transition begun) does nothing.
  void beginAppearanceTransition(bool isAppearing, bool animated);
  void endAppearanceTransition();

  // --- layout and device events ---
  virtual void viewWillLayoutSubviews() {}
  virtual void viewDidLayoutSubviews() {}
  // viewWillLayoutSubviews, the view's layoutIfNeeded, viewDidLayoutSubviews. Runs each time the
  // view is shown; containers and tests call it after changing the view's size.
  void layoutViewIfNeeded();
  virtual void willAnimateRotationToInterfaceOrientation(InterfaceOrientation /*orientation*/,
                                                         double /*duration*/) {}
  virtual void didReceiveMemoryWarning() {}

  // --- child controllers ---
  // Adds a child (taking it from any earlier parent) after calling its
  // willMoveToParentViewController; the caller places the child's view and then calls
  // didMoveToParentViewController, as on the phone platform.
  void addChildViewController(const std::shared_ptr<ViewController>& child);
  // Leaves the parent and calls didMoveToParentViewController(nullptr); the caller has called
  // willMoveToParentViewController(nullptr) and removes the view.
  void removeFromParentViewController();
  virtual void willMoveToParentViewController(const std::shared_ptr<ViewController>& /*parent*/) {}
  virtual void didMoveToParentViewController(const std::shared_ptr<ViewController>& /*parent*/) {}
  const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const {
    return children_;
  }
  std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
  // The nearest navigation controller above this one, or nullptr.
  std::shared_ptr<NavigationController> navigationController() const;

  // --- presentation ---
  // Presents `controller` over the window. A controller inside a container presents from the
  // outermost container. Refused, with a log line, when that container already presents
  // something or `controller` is already presented or has a parent.
  void presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                             Completion completion = {});
  // If this controller (or its container) presents something, that is dismissed, with whatever
  // it presents in turn. Otherwise, if this controller or a container holding it was presented,
  // that is removed from its presenter. Otherwise nothing happens and the completion never runs.
  void dismissViewController(bool animated, Completion completion = {});
  // What this controller, or the nearest container above it, presents.
  std::shared_ptr<ViewController> presentedViewController() const;
  // Who presented this controller, or the nearest container above it.
  std::shared_ptr<ViewController> presentingViewController() const;
  bool isBeingPresented() const { return beingPresented_; }
  bool isBeingDismissed() const { return beingDismissed_; }

 protected:
  // The children whose appearance follows this controller's: by default those whose views are
  // inside this controller's view. Containers narrow it to the child they show.
  virtual std::vector<std::shared_ptr<ViewController>> childViewControllersForAppearance() const;

  // A plain view that calls `onResize` after each change of its frame, so that a container can
  // keep its child's view as large as its own.
  static std::shared_ptr<View> makeContainerView(const Rect& frame, std::function<void()> onResize);
  // For containers that show one child at a time: once this controller's view is loaded, `shown`'s
  // view fills it and the other children's views leave it.
  void showOnlyChildView(const std::shared_ptr<ViewController>& shown);
  // Keeps `shown`'s loaded view as large as this controller's (after this view was resized).
  void fitChildView(const std::shared_ptr<ViewController>& shown);
  // Puts the children in this order; `order` holds exactly the current children.
  void arrangeChildViewControllers(const std::vector<std::shared_ptr<ViewController>>& order);

 private:
  enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

  // The controller that presents on behalf of this one: the outermost container above it.
  std::shared_ptr<ViewController> presentationContext();
  // This controller or the nearest container above it that was presented.
  std::shared_ptr<ViewController> presentedSelfOrAncestor();
  // Takes down what this controller presents (and what that presents in turn).
  void dismissPresented(bool animated, Completion completion);
  static std::shared_ptr<Window> windowFor(ViewController& controller);

  std::shared_ptr<View> view_;
  bool didLoad_ = false;
  Appearance appearance_ = Appearance::Disappeared;
  bool appearanceAnimated_ = false;

  std::weak_ptr<ViewController> parent_;
  std::vector<std::shared_ptr<ViewController>> children_;

  std::shared_ptr<ViewController> presented_;
  std::weak_ptr<ViewController> presenting_;
  bool beingPresented_ = false;
  bool beingDismissed_ = false;
};

}  // namespace platform::ui
