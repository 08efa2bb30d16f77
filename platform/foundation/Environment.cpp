#include "platform/foundation/Environment.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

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

// Where the user's application data goes, by the XDG convention. A relative XDG_DATA_HOME is
// invalid there and ignored: it would make the players' accounts follow the working directory.
std::filesystem::path userDataBase() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    if (std::filesystem::path(xdg).is_absolute()) {
      return std::filesystem::path(xdg);
    }
    Log::writeOnce("Environment: ignored XDG_DATA_HOME, which is not an absolute path: " +
                   Log::outside(xdg));
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share";
  }
  return std::filesystem::current_path();
}

// An identifier is taken as one folder name only when it is made of the characters reverse-DNS
// identifiers use: anything else ("..", a "/", a control character) could reach another folder.
bool isFolderName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") {
    return false;
  }
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
  });
}

// The game's own name for its folder: the main bundle's identifier, else the program's file name,
// so that two games never share their players' accounts and device identifiers.
std::string gameFolderName() {
  if (const auto identifier = Bundle::main()->bundleIdentifier();
      identifier && isFolderName(*identifier)) {
    return *identifier;
  }
  std::error_code error;
  const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).filename();
  return !error && isFolderName(program) ? program : std::string("unidentified-game");
}

std::filesystem::path defaultDataDirectory() {
  return userDataBase() / "orvek" / gameFolderName();
}

}  // namespace

std::filesystem::path Environment::dataDirectory() {
  {
    std::lock_guard lock(settings().mutex);
    if (!settings().data.empty()) {
      return settings().data;
    }
  }
  // Outside the lock: the main bundle reads the main bundle folder setting.
  return defaultDataDirectory();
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
