#pragma once

#include <memory>
#include <string>

#include "platform/ui/ViewController.h"

namespace platform::ui {
class NavigationController;
}

namespace orvek {

// The base of the kit's screens that run in a navigation controller of their own. Whoever opens
// the screen in a new navigation controller hands it over here, and the screen passes it on to
// the screens it pushes, so each can push and pop on the same stack.
class VCBase : public platform::ui::ViewController {
 public:
  std::string className() const override { return "VCBase"; }

  // Held weakly: the navigation controller owns this screen (its stack), and whoever shows it
  // owns the navigation controller, so a strong reference here would keep a closed screen and
  // its stack alive for good.
  std::shared_ptr<platform::ui::NavigationController> refNavController() const {
    return refNavController_.lock();
  }
  void setRefNavController(const std::shared_ptr<platform::ui::NavigationController>& controller) {
    refNavController_ = controller;
  }

 private:
  std::weak_ptr<platform::ui::NavigationController> refNavController_;
};

}  // namespace orvek
