#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Driver.h"

namespace platform::ui::testing {

using Journal = std::vector<std::string>;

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

// A clean platform on a manual clock, a key window driven by a Driver, and captured log lines.
class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Driver::resetPlatform();
    Log::setSink([this](std::string_view line) { logLines.emplace_back(line); });
    window = std::make_shared<Window>();
    window->makeKeyAndVisible();
    driver = Driver(window);
  }

  void TearDown() override {
    driver = Driver();
    window.reset();
    Driver::resetPlatform();
    Log::setSink({});
  }

  std::vector<std::string> logLines;
  std::shared_ptr<Window> window;
  Driver driver;
};

}  // namespace platform::ui::testing
