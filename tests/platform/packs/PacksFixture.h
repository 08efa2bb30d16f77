#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/packs/Toast.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui_driver/DriverFixture.h"

namespace platform::ui::testing {

// A controller that writes the lifecycle calls it hears into a shared journal as
// "<name>.<call>", so a test can check the order across controllers.
class Recorder : public ViewController {
 public:
  Recorder(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}

  std::string className() const override { return name_; }

  void viewDidLoad() override { note("didLoad"); }
  void viewWillAppear(bool) override { note("willAppear"); }
  void viewDidAppear(bool) override { note("didAppear"); }
  void viewWillDisappear(bool) override { note("willDisappear"); }
  void viewDidDisappear(bool) override { note("didDisappear"); }
  void willMoveToParentViewController(const std::shared_ptr<ViewController>& parent) override {
    note(parent ? "willMoveTo(" + parent->className() + ")" : "willMoveTo(none)");
  }
  void didMoveToParentViewController(const std::shared_ptr<ViewController>& parent) override {
    note(parent ? "didMoveTo(" + parent->className() + ")" : "didMoveTo(none)");
  }

 private:
  void note(const std::string& call) { journal_.push_back(name_ + "." + call); }

  std::string name_;
  Journal& journal_;
};

// A key window over a clean platform, captured log lines (DriverTest), and a journal of
// lifecycle calls.
class PacksTest : public DriverTest {
 protected:
  std::shared_ptr<Recorder> make(const std::string& name) {
    return std::make_shared<Recorder>(name, journal);
  }

  // The calls written since the last take().
  Journal take() { return std::exchange(journal, {}); }

  // The window's root, on screen, with its journal cleared.
  std::shared_ptr<Recorder> showRoot() {
    auto root = make("root");
    window->setRootViewController(root);
    take();
    return root;
  }

  static void advance(double seconds) { RunLoop::main().advance(seconds); }

  Journal journal;
};

}  // namespace platform::ui::testing
