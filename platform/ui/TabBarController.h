#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace platform::ui {

// Tabs of screens, one shown at a time. The kit only reads the selected one; no tab bar is drawn.
class TabBarController : public ViewController {
 public:
  static constexpr std::size_t kNoSelection = static_cast<std::size_t>(-1);

  std::string className() const override { return "TabBarController"; }

  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const {
    return childViewControllers();
  }
  // Replaces the tabs and selects the first one.
  void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers);

  std::shared_ptr<ViewController> selectedViewController() const;
  void setSelectedViewController(const std::shared_ptr<ViewController>& controller);
  // kNoSelection without tabs.
  std::size_t selectedIndex() const { return selectedIndex_; }
  // An index past the last tab is ignored.
  void setSelectedIndex(std::size_t index);

  void loadView() override;

 protected:
  std::vector<std::shared_ptr<ViewController>> childViewControllersForAppearance() const override;

 private:
  // Shows the selected tab's view (and only that one), as large as this view.
  void showSelectedView();
  void fitSelectedView();

  std::size_t selectedIndex_ = kNoSelection;
};

}  // namespace platform::ui
