/*
 * Builds Bundle objects from a folder's Info.plist and keeps one process-wide cache, under a
 * single mutex, of the main bundle and of bundles found by identifier. main() makes a new main
 * bundle whenever Environment::mainBundleDirectory() names a different folder. withIdentifier
 * tries the cache, then the main bundle, then scans the search folders and their subfolders. Only
 * hits are cached. Resource lookups refuse names that could reach outside the bundle folder.
 */
#include "platform/foundation/Bundle.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/foundation/Environment.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

namespace platform {

namespace {

constexpr std::string_view kIdentifierKey = "CFBundleIdentifier";

struct Cache {
  std::mutex mutex;
  std::shared_ptr<Bundle> main;
  // std::less<> lets find take a string_view without building a std::string.
  std::map<std::string, std::shared_ptr<Bundle>, std::less<>> byIdentifier;
};

// A function-local static is built on first use, and C++ makes that initialization thread-safe.
Cache& cache() {
  static Cache instance;
  return instance;
}

struct ReadInfo {
  Bundle::InfoState state;
  Value info;
};

ReadInfo readInfo(const std::filesystem::path& file) {
  std::error_code error;
  // exists returns false when it fails with an error, so a file that cannot be checked also counts
  // as Missing.
  if (!std::filesystem::exists(file, error)) {
    return {Bundle::InfoState::Missing, Dictionary{}};
  }
  auto info = PropertyList::read(file);
  // A property list whose root is not a dictionary is Unreadable too, so info_ always holds a
  // dictionary.
  if (!info || !info->isDictionary()) {
    Log::write("Bundle: " + Log::outside(file.string()) +
               " is not a readable property list dictionary");
    return {Bundle::InfoState::Unreadable, Dictionary{}};
  }
  return {Bundle::InfoState::Read, std::move(*info)};
}

bool isSafeComponent(std::string_view part) {
  // For example, "img/a" and "..x" are refused and "a.b" passes. A zero byte would cut the path
  // short at the system call.
  return part.find('/') == std::string_view::npos && part.find("..") == std::string_view::npos &&
         part.find('\0') == std::string_view::npos;
}

// The search folders themselves, then each one's immediate subfolders in name order, so that the
// same folders always give the same answer.
std::vector<std::filesystem::path> candidateFolders() {
  std::vector<std::filesystem::path> out;
  for (const auto& root : Environment::bundleSearchDirectories()) {
    out.push_back(root);
    std::vector<std::filesystem::path> children;
    std::error_code error;
    for (std::filesystem::directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
      std::error_code typeError;
      if (it->is_directory(typeError)) {
        children.push_back(it->path());
      }
    }
    // directory_iterator gives no order, so the subfolders are sorted to keep the first match the
    // same from run to run.
    std::sort(children.begin(), children.end());
    out.insert(out.end(), children.begin(), children.end());
  }
  return out;
}

std::shared_ptr<Bundle> mainLocked(Cache& c) {
  const std::filesystem::path folder = Environment::mainBundleDirectory();
  // The folder is compared on every call. A bundle replaced here stays alive for callers that
  // still hold its pointer.
  if (!c.main || c.main->bundlePath() != folder) {
    c.main = std::make_shared<Bundle>(folder);
  }
  return c.main;
}

}  // namespace

Bundle::Bundle(std::filesystem::path folder) : folder_(std::move(folder)) {
  ReadInfo read = readInfo(infoPlistPath());
  infoState_ = read.state;
  info_ = std::move(read.info);
}

std::shared_ptr<Bundle> Bundle::main() {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  return mainLocked(c);
}

std::shared_ptr<Bundle> Bundle::withIdentifier(std::string_view identifier) {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  if (const auto found = c.byIdentifier.find(identifier); found != c.byIdentifier.end()) {
    return found->second;
  }
  std::shared_ptr<Bundle> match;
  // The main bundle is checked first, so it wins over a search folder that has the same
  // identifier.
  if (auto main = mainLocked(c); main->bundleIdentifier() == identifier) {
    match = main;
  } else {
    for (const auto& folder : candidateFolders()) {
      // Each candidate reads its Info.plist while the mutex is held, so other calls to main or
      // withIdentifier wait for the whole scan.
      auto candidate = std::make_shared<Bundle>(folder);
      if (candidate->bundleIdentifier() == identifier) {
        match = std::move(candidate);
        break;
      }
    }
  }
  if (match) {
    c.byIdentifier.emplace(std::string(identifier), match);
  }
  return match;
}

void Bundle::resetCache() {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  c.main.reset();
  c.byIdentifier.clear();
}

std::optional<std::string> Bundle::bundleIdentifier() const {
  // A missing key gives nil, and string() gives null unless the value is text.
  if (const std::string* identifier = info_[kIdentifierKey].string()) {
    return *identifier;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> Bundle::pathForResource(std::string_view name,
                                                             std::string_view type) const {
  // An empty name is refused, but an empty type only means the file has no extension.
  if (name.empty() || !isSafeComponent(name) || !isSafeComponent(type)) {
    Log::write("Bundle: refused the resource name \"" + Log::outside(name) + "\" of type \"" +
               Log::outside(type) + "\"");
    return std::nullopt;
  }
  std::string file(name);
  if (!type.empty()) {
    file += ".";
    file += type;
  }
  std::filesystem::path path = folder_ / file;
  std::error_code error;
  // A folder or a missing file gives nothing; the error_code overload keeps the check from
  // throwing.
  if (!std::filesystem::is_regular_file(path, error)) {
    return std::nullopt;
  }
  return path;
}

std::filesystem::path Bundle::appStoreReceiptPath() const {
  return folder_ / "StoreKit" / "receipt";
}

}  // namespace platform
