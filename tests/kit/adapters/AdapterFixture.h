#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "kit/KitReset.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"

namespace orvek::testing {

// A fresh folder that goes away with the test.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvek-adapters-XXXXXX");
    const char* made = ::mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Every test starts from a fresh kit (resetKit): no single instances, default services, an empty
// bus, an empty main queue on a manual clock, its own data folder, and the log captured.
class AdapterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Environment::setDataDirectory(dataFolder.path() / "data");
    platform::Environment::setMainBundleDirectory(dataFolder.path() / "main.app");
    resetKit();
    platform::Log::setSink([this](std::string_view line) { logLines.emplace_back(line); });
  }

  void TearDown() override {
    resetKit();
    platform::Log::setSink(nullptr);
    platform::Environment::setDataDirectory({});
    platform::Environment::setMainBundleDirectory({});
  }

  // Runs the main queue the way the host's frame loop does, noting that it is doing so: a store
  // or client result that arrives while this is false did not come through the main queue.
  void drain() {
    draining = true;
    platform::RunLoop::main().runUntilIdle();
    draining = false;
  }

  // Whether the caller is where kit code must run: on the main thread, inside a main-queue task.
  bool onMainQueue() const { return draining && std::this_thread::get_id() == mainThread; }

  ScratchFolder dataFolder;
  std::vector<std::string> logLines;
  bool draining = false;
  std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace orvek::testing
