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
