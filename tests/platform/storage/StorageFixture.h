#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SecureStore.h"
#include "platform/foundation/UserDefaults.h"

namespace platform::testing {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "orvek-storage-XXXXXX").string();
    const char* made = ::mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    path_ = pattern;
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder() {
    std::error_code error;
    fs::remove_all(path_, error);
  }

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Collects log lines for the length of a test.
class LogCapture {
 public:
  LogCapture() {
    Log::setSink([this](std::string_view line) {
      std::lock_guard lock(mutex_);
      lines_.emplace_back(line);
    });
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  ~LogCapture() { Log::setSink({}); }

  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  bool anyContains(std::string_view text) const {
    for (const auto& line : lines()) {
      if (line.find(text) != std::string::npos) {
        return true;
      }
    }
    return false;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// Sets the process umask for a scope, to show that file modes do not depend on it.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;
  ~ScopedUmask() { ::umask(previous_); }

 private:
  mode_t previous_;
};

inline std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const fs::path& path, std::string_view contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

inline mode_t modeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

inline ino_t inodeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_ino;
}

// Files in `folder` whose names start with `prefix`.
inline std::vector<fs::path> filesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(prefix)) {
      out.push_back(entry.path());
    }
  }
  return out;
}

// Points the data folder and the main bundle at a temporary folder, with fresh stores and bundle
// cache, and puts everything back afterwards.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dataFolder = temp.path() / "data";
    Environment::setDataDirectory(dataFolder);
    resetAll();
  }

  void TearDown() override {
    resetAll();
    Environment::setDataDirectory({});
    Environment::setMainBundleDirectory({});
    Environment::setBundleSearchDirectories({});
  }

  // What a new process would see: nothing in memory, everything read from disk again.
  static void restart() {
    UserDefaults::standard().resetForTesting();
    SecureStore::shared().resetForTesting();
  }

  static void resetAll() {
    restart();
    Bundle::resetCache();
  }

  fs::path defaultsFile() const { return dataFolder / "UserDefaults.json"; }
  fs::path secureFolder() const { return dataFolder / "secure"; }
  fs::path secureFile() const { return secureFolder() / "store.json"; }

  TemporaryFolder temp;
  fs::path dataFolder;
  LogCapture log;
};

}  // namespace platform::testing
