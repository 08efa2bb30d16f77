#include "platform/foundation/Environment.h"

#include <cstdlib>
#include <mutex>

namespace platform {

namespace {

struct Settings {
  std::mutex mutex;
  std::filesystem::path data;
  std::filesystem::path mainBundle;
  std::vector<std::filesystem::path> search;
};

Settings& settings() {
  static Settings s;
  return s;
}

std::filesystem::path defaultDataDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "orvek";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "orvek";
  }
  return std::filesystem::current_path() / ".orvek";
}

}  // namespace

std::filesystem::path Environment::dataDirectory() {
  std::lock_guard lock(settings().mutex);
  return settings().data.empty() ? defaultDataDirectory() : settings().data;
}

void Environment::setDataDirectory(std::filesystem::path path) {
  std::lock_guard lock(settings().mutex);
  settings().data = std::move(path);
}

std::filesystem::path Environment::mainBundleDirectory() {
  std::lock_guard lock(settings().mutex);
  return settings().mainBundle.empty() ? std::filesystem::current_path() : settings().mainBundle;
}

void Environment::setMainBundleDirectory(std::filesystem::path path) {
  std::lock_guard lock(settings().mutex);
  settings().mainBundle = std::move(path);
}

std::vector<std::filesystem::path> Environment::bundleSearchDirectories() {
  std::lock_guard lock(settings().mutex);
  return settings().search;
}

void Environment::setBundleSearchDirectories(std::vector<std::filesystem::path> paths) {
  std::lock_guard lock(settings().mutex);
  settings().search = std::move(paths);
}

}  // namespace platform
