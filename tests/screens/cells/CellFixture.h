#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Utility/SingleInstance.h"
#include "View/KitClassRegistry.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Environment.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Driver.h"

namespace orvek::testing {

// The kit's resource bundle folder and this suite's own nibs, in the source tree.
inline std::filesystem::path kitResourcesDirectory() {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
         "resources";
}
inline std::filesystem::path suiteResourcesDirectory() {
  return std::filesystem::path(__FILE__).parent_path() / "resources";
}

// A key window with a plain screen to put cells on, so that the driver taps them as a finger
// would: a hidden button cannot be tapped. The kit's bundle is installed and its classes are
// registered, as the kit's set-up does.
class CellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SingleInstanceRegistry::resetAll();
    platform::ui::testing::Driver::resetPlatform();
    platform::Environment::setBundleSearchDirectories({kitResourcesDirectory()});
    platform::Bundle::resetCache();
    KitClassRegistry::registerClasses();
    window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
    window_->setRootViewController(std::make_shared<platform::ui::ViewController>());
    window_->makeKeyAndVisible();
    driver_ = std::make_unique<platform::ui::testing::Driver>(window_);
  }

  void TearDown() override {
    driver_.reset();
    window_.reset();
    platform::Environment::setBundleSearchDirectories({});
    platform::Bundle::resetCache();
    SingleInstanceRegistry::resetAll();
    platform::ui::testing::Driver::resetPlatform();
  }

  // Puts `cell` across the screen at `top`, as its list would.
  void show(const std::shared_ptr<platform::ui::View>& cell, double top = 100) {
    ASSERT_TRUE(cell);
    const auto size = cell->frame().size;
    cell->setFrame(platform::ui::Rect(0, top, size.width, size.height));
    window_->rootViewController()->view()->addSubview(cell);
    cell->layoutIfNeeded();
  }

  std::shared_ptr<platform::ui::Window> window_;
  std::unique_ptr<platform::ui::testing::Driver> driver_;
};

}  // namespace orvek::testing
