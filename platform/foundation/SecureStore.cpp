#include "platform/foundation/SecureStore.h"

#include <sys/stat.h>

#include <cerrno>
#include <nlohmann/json.hpp>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/Log.h"

namespace platform {

namespace {

using nlohmann::json;

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

// Takes away whatever group and others may do with an existing file or folder. A store left
// readable by an older version or a careless copy must not stay that way.
void tighten(const std::filesystem::path& path, mode_t wanted) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return;
  }
  if ((info.st_mode & 077) == 0) {
    return;
  }
  if (::chmod(path.c_str(), wanted) == 0) {
    Log::write("SecureStore: tightened the permissions of " + path.string());
  } else {
    Log::write("SecureStore: could not tighten the permissions of " + path.string() + " (" +
               std::error_code(errno, std::generic_category()).message() + ")");
  }
}

// Makes the owner-only folder. mkdir's mode is filtered by the umask, so the mode is set again.
std::error_code makeSecureFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder.parent_path(), error);
  if (::mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST) {
    return {errno, std::generic_category()};
  }
  tighten(folder, kFolderMode);
  return {};
}

bool isUtf8(std::string_view text) {
  try {
    (void)json(std::string(text)).dump();
    return true;
  } catch (const json::exception&) {
    return false;
  }
}

}  // namespace

SecureStore& SecureStore::shared() {
  static SecureStore instance;
  return instance;
}

void SecureStore::loadLocked() const {
  if (loaded_) {
    return;
  }
  loaded_ = true;
  path_ = Environment::dataDirectory() / "secure" / "store.json";
  values_.clear();

  tighten(path_.parent_path(), kFolderMode);
  tighten(path_, kFileMode);

  const AtomicFile::ReadResult file = AtomicFile::read(path_);
  if (file.status == AtomicFile::ReadStatus::Missing) {
    return;
  }
  if (file.status == AtomicFile::ReadStatus::Unreadable) {
    Log::write("SecureStore: could not read " + path_.string() + " (" + file.error.message() +
               "); starting empty, the next change replaces it");
    return;
  }
  const json stored = json::parse(file.contents, nullptr, /*allow_exceptions=*/false);
  bool valid = stored.is_object();
  if (valid) {
    for (const auto& [key, value] : stored.items()) {
      if (!value.is_string()) {
        valid = false;
        break;
      }
      values_.insert_or_assign(key, value.get<std::string>());
    }
  }
  if (!valid) {
    values_.clear();
    Log::write("SecureStore: " + path_.string() +
               " is corrupt; starting empty, the next change replaces it");
  }
}

bool SecureStore::writeLocked() {
  json out = json::object();
  for (const auto& [key, value] : values_) {
    out[key] = value;
  }
  const std::filesystem::path folder = path_.parent_path();
  std::error_code failed = makeSecureFolder(folder);
  if (!failed) {
    failed = AtomicFile::write(path_, out.dump(2, ' ', false, json::error_handler_t::replace),
                               static_cast<std::filesystem::perms>(kFileMode));
  }
  if (failed) {
    Log::write("SecureStore: could not write " + path_.string() + " (" + failed.message() + ")");
    dirty_ = true;
    return false;
  }
  dirty_ = false;
  return true;
}

std::optional<std::string> SecureStore::get(std::string_view key) const {
  std::lock_guard lock(mutex_);
  loadLocked();
  const auto it = values_.find(key);
  if (it == values_.end()) {
    return std::nullopt;
  }
  return it->second;
}

bool SecureStore::set(std::string_view key, std::string_view value) {
  if (!isUtf8(key) || !isUtf8(value)) {
    Log::write("SecureStore: refused a value: its key or text is not UTF-8");
    return false;
  }
  std::lock_guard lock(mutex_);
  loadLocked();
  const auto it = values_.find(key);
  if (it != values_.end() && it->second == value && !dirty_) {
    return true;
  }
  values_.insert_or_assign(std::string(key), std::string(value));
  return writeLocked();
}

bool SecureStore::remove(std::string_view key) {
  std::lock_guard lock(mutex_);
  loadLocked();
  const auto it = values_.find(key);
  if (it == values_.end()) {
    return dirty_ ? writeLocked() : true;
  }
  values_.erase(it);
  return writeLocked();
}

void SecureStore::reload() {
  std::lock_guard lock(mutex_);
  loaded_ = false;
  dirty_ = false;
  loadLocked();
}

void SecureStore::resetForTesting() {
  std::lock_guard lock(mutex_);
  loaded_ = false;
  dirty_ = false;
  values_.clear();
  path_.clear();
}

std::filesystem::path SecureStore::filePath() const {
  std::lock_guard lock(mutex_);
  loadLocked();
  return path_;
}

}  // namespace platform
