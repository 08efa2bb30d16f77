#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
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

// Runs `work` on a thread of its own and tells whether it ended within `bound`. Work stuck opening
// or reading the FIFO at `fifo` is set free by opening and closing the FIFO's other end, so that
// the test fails instead of hanging.
inline bool finishesWithin(const std::function<void()>& work, const fs::path& fifo,
                           std::chrono::seconds bound = std::chrono::seconds(10)) {
  auto done = std::async(std::launch::async, work);
  if (done.wait_for(bound) == std::future_status::ready) {
    return true;
  }
  const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (writer >= 0) {
    ::close(writer);
  }
  done.wait();
  return false;
}

// Every entry under `root` as it stands, without following links: its kind, its mode, where a link
// points and what a plain file holds. Two equal snapshots mean nothing was written, removed or
// re-moded there.
inline std::map<fs::path, std::string> snapshotOf(const fs::path& root) {
  std::map<fs::path, std::string> entries;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(root, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    struct stat info {};
    if (::lstat(it->path().c_str(), &info) != 0) {
      continue;
    }
    std::string state = std::to_string(info.st_mode) + " uid " + std::to_string(info.st_uid);
    if (S_ISLNK(info.st_mode)) {
      state += " -> " + fs::read_symlink(it->path(), error).string();
    } else if (S_ISREG(info.st_mode)) {
      state += " holds " + readFile(it->path());
    }
    entries.emplace(fs::relative(it->path(), root), state);
  }
  return entries;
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
