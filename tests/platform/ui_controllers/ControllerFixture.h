#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui_driver/DriverFixture.h"

namespace platform::ui::testing {

// A controller that writes every lifecycle call it hears into a shared journal as
// "<name>.<call>", so a test can check the exact order across several controllers.
class Recorder : public ViewController {
 public:
  Recorder(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}

  std::string className() const override { return name_; }

  void viewDidLoad() override { note("didLoad"); }
  void viewWillAppear(bool animated) override { note(animated ? "willAppear*" : "willAppear"); }
  void viewDidAppear(bool animated) override { note(animated ? "didAppear*" : "didAppear"); }
  void viewWillDisappear(bool animated) override {
    note(animated ? "willDisappear*" : "willDisappear");
  }
  void viewDidDisappear(bool animated) override {
    note(animated ? "didDisappear*" : "didDisappear");
  }
  void willMoveToParentViewController(const std::shared_ptr<ViewController>& parent) override {
    note(parent ? "willMoveTo(" + parent->className() + ")" : "willMoveTo(none)");
  }
  void didMoveToParentViewController(const std::shared_ptr<ViewController>& parent) override {
    note(parent ? "didMoveTo(" + parent->className() + ")" : "didMoveTo(none)");
  }
  void willAnimateRotationToInterfaceOrientation(InterfaceOrientation orientation,
                                                 double /*duration*/) override {
    note("rotate(" + std::to_string(static_cast<int>(orientation)) + ")");
  }

 private:
  void note(const std::string& call) { journal_.push_back(name_ + "." + call); }

  std::string name_;
  Journal& journal_;
};

// A key window over a clean platform, captured log lines (DriverTest), and a journal of
// lifecycle calls.
class ControllerTest : public DriverTest {
 protected:
  std::shared_ptr<Recorder> make(const std::string& name) {
    return std::make_shared<Recorder>(name, journal);
  }

  // The calls written since the last take().
  Journal take() { return std::exchange(journal, {}); }

  // Lets an animated transition finish.
  static void finishTransitions() { RunLoop::main().advance(ViewController::kTransitionDuration); }

  // A window root that has appeared, with its journal cleared.
  std::shared_ptr<Recorder> showRoot(const std::string& name = "root") {
    auto root = make(name);
    window->setRootViewController(root);
    take();
    return root;
  }

  Journal journal;
};

}  // namespace platform::ui::testing
