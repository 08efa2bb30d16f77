#include "platform/foundation/SecureStore.h"

#include <sys/stat.h>

#include <cerrno>
#include <nlohmann/json.hpp>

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

SecureStore::SecureStore()
    : file_({
          .name = "SecureStore",
          .location = [] { return Environment::dataDirectory() / "secure" / "store.json"; },
          .inspect =
              [](const std::filesystem::path& file) {
                tighten(file.parent_path(), kFolderMode);
                tighten(file, kFileMode);
              },
          .makeFolder = makeSecureFolder,
          .permissions = static_cast<std::filesystem::perms>(kFileMode),
          .decode = [](const json& member) -> std::optional<Value> {
            if (!member.is_string()) {
              return std::nullopt;
            }
            return Value(member.get<std::string>());
          },
          .encode = [](const Value& value) { return json(*value.string()); },
      }) {}

SecureStore& SecureStore::shared() {
  static SecureStore instance;
  return instance;
}

std::optional<std::string> SecureStore::get(std::string_view key) const {
  const Value value = file_.get(key);
  if (const std::string* text = value.string()) {
    return *text;
  }
  return std::nullopt;
}

bool SecureStore::set(std::string_view key, std::string_view value) {
  if (!isUtf8(key) || !isUtf8(value)) {
    Log::write("SecureStore: refused a value: its key or text is not UTF-8");
    return false;
  }
  return file_.set(key, Value(value));
}

bool SecureStore::remove(std::string_view key) {
  return file_.remove(key);
}

void SecureStore::reload() {
  file_.reload();
}

void SecureStore::resetForTesting() {
  file_.forget();
}

std::filesystem::path SecureStore::filePath() const {
  return file_.filePath();
}

}  // namespace platform
