#include "platform/foundation/SecureStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <nlohmann/json.hpp>
#include <tuple>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/FileDescriptor.h"
#include "platform/foundation/Log.h"

namespace platform {

namespace {

using nlohmann::json;

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

using Entry = SecureStore::Entry;

// Takes away whatever group and others may read or open in a file or folder of ours. A store left
// readable by an older version or a careless copy must not stay that way. Opened without following
// a link and without waiting on a FIFO, so the change reaches only the entry itself.
void tighten(const std::filesystem::path& path, Entry entry, mode_t wanted) {
  const int flags =
      O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (entry == Entry::Folder ? O_DIRECTORY : 0);
  const FileDescriptor fd(::open(path.c_str(), flags));
  const bool done = fd.valid() && ::fchmod(fd.get(), wanted) == 0;
  const std::error_code error(done ? 0 : errno, std::generic_category());
  if (done) {
    Log::write("SecureStore: tightened the permissions of " + Log::outside(path.string()));
  } else {
    Log::write("SecureStore: could not tighten the permissions of " + Log::outside(path.string()) +
               " (" + error.message() + ")");
  }
}

// Why the folder or file at `path` may not be trusted with secrets; nothing when it may (a missing
// one may: it is made when first written). Only the process's own user may own it and only that
// user may change it; a link is refused, not followed. `info` is what was found there.
std::optional<std::string> examine(const std::filesystem::path& path, Entry entry,
                                   struct stat& info) {
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) {
      return std::nullopt;
    }
    return "it cannot be examined (" + std::error_code(errno, std::generic_category()).message() +
           ")";
  }
  if (S_ISLNK(info.st_mode)) {
    return "it is a symbolic link";
  }
  if (entry == Entry::Folder && !S_ISDIR(info.st_mode)) {
    return "it is not a folder";
  }
  if (entry == Entry::File && !S_ISREG(info.st_mode)) {
    return "it is not a plain file";
  }
  if (info.st_uid != ::geteuid()) {
    return "it belongs to another user";
  }
  // Whoever may write there may have planted what would be read, or may read what is written.
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return "other users may change it";
  }
  return std::nullopt;
}

// As examine(), and one of ours that others may merely read is tightened.
std::optional<std::string> vet(const std::filesystem::path& path, Entry entry, mode_t wanted) {
  struct stat info {};
  if (auto why = examine(path, entry, info)) {
    return why;
  }
  if ((info.st_mode & 077) != 0) {
    tighten(path, entry, wanted);
  }
  return std::nullopt;
}

void logRefusal(const std::filesystem::path& path, const std::string& why) {
  Log::write("SecureStore: refused " + Log::outside(path.string()) + ": " + why +
             "; secrets are kept in memory for this run only");
}

// Before the first read: the folder, then the file.
bool vetStore(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.parent_path();
  for (const auto& [path, entry, mode] :
       {std::tuple(folder, Entry::Folder, kFolderMode), std::tuple(file, Entry::File, kFileMode)}) {
    if (auto why = vet(path, entry, mode)) {
      logRefusal(path, *why);
      return false;
    }
  }
  return true;
}

// Before each write: the data folder and the secure folder are made owner-only when missing, and
// the secure folder is vetted again, since it may have appeared (as a link, say) after the read.
std::error_code makeSecureFolder(const std::filesystem::path& folder) {
  constexpr auto kOwnerOnly = static_cast<std::filesystem::perms>(kFolderMode);
  if (auto error = AtomicFile::createFolder(folder.parent_path(), kOwnerOnly)) {
    return error;
  }
  if (auto error = AtomicFile::createFolder(folder, kOwnerOnly)) {
    return error;
  }
  if (auto why = vet(folder, Entry::Folder, kFolderMode)) {
    logRefusal(folder, *why);
    return std::make_error_code(std::errc::operation_not_permitted);
  }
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
          .inspect = vetStore,
          .makeFolder = makeSecureFolder,
          .permissions = static_cast<std::filesystem::perms>(kFileMode),
          .decode = [](const Value& member) -> std::optional<Value> {
            if (!member.isString()) {
              return std::nullopt;
            }
            return member;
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

std::optional<std::string> SecureStore::whyUntrusted(const std::filesystem::path& path,
                                                     Entry entry) {
  struct stat info {};
  return examine(path, entry, info);
}

std::filesystem::path SecureStore::filePath() const {
  return file_.filePath();
}

}  // namespace platform
