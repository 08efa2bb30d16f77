#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace platform::ui {

// A stack of screens. Only the top controller's view is in the navigation controller's view, as
// large as it. Push and pop are immediate: the animated flag is only recorded, and the covered
// and revealed controllers hear their appearance callbacks before the call returns (when the
// navigation controller itself is on screen).
class NavigationController : public ViewController {
 public:
  static std::shared_ptr<NavigationController> withRoot(
      const std::shared_ptr<ViewController>& root);

  std::string className() const override { return "NavigationController"; }

  // Refused, with a log line, for a controller that already has a parent or is presented.
  void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
  // The popped controller, or nullptr when only the root is left.
  std::shared_ptr<ViewController> popViewController(bool animated);
  // The popped controllers, bottom first; empty when only the root is left.
  std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
  // Replaces the whole stack. When the top changes while this controller is on screen, the old
  // top hears "will disappear", the new one "will appear", then the old "did", then the new.
  void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers,
                          bool animated = false);

  // The stack, root first.
  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const {
    return childViewControllers();
  }
  std::shared_ptr<ViewController> topViewController() const;

  // The bar is never drawn; the flag is kept for the screens that set it.
  bool navigationBarHidden() const { return navigationBarHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated);
  // The animated flag of the last push, pop, stack change or bar change.
  bool lastChangeAnimated() const { return lastChangeAnimated_; }

  void loadView() override;

 protected:
  std::vector<std::shared_ptr<ViewController>> childViewControllersForAppearance() const override;

 private:
  // Puts the top controller's view in this view (and only that one), as large as this view.
  void showTopView();
  void fitTopView();
  bool accepts(const std::shared_ptr<ViewController>& controller) const;

  bool navigationBarHidden_ = false;
  bool lastChangeAnimated_ = false;
};

}  // namespace platform::ui
