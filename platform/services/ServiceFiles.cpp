#include "platform/services/ServiceFiles.h"

#include <system_error>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"

namespace platform::services {

namespace {

constexpr auto kOwnerOnly =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// Makes each missing folder down to `folder` owner-only, whatever the umask: the first of these
// files to be written may be what creates the data folder, which also holds the secrets and the
// device identifiers. Folders that exist are left as they are.
std::error_code makeOwnerOnlyFolders(const std::filesystem::path& folder) {
  std::error_code error;
  if (folder.empty() || std::filesystem::exists(folder, error)) {
    return {};
  }
  if (const auto parent = folder.parent_path(); parent != folder) {
    if (auto failed = makeOwnerOnlyFolders(parent)) {
      return failed;
    }
  }
  return AtomicFile::createFolder(folder, std::filesystem::perms::owner_all);
}

}  // namespace

std::optional<std::string> ServiceFiles::read(const std::filesystem::path& path) {
  AtomicFile::ReadResult result = AtomicFile::read(path);
  switch (result.status) {
    case AtomicFile::ReadStatus::Ok:
      return std::move(result.contents);
    case AtomicFile::ReadStatus::Unreadable:
      Log::write("Could not read " + Log::outside(path.string()) + ": " + result.error.message());
      return std::nullopt;
    case AtomicFile::ReadStatus::Missing:
      break;
  }
  return std::nullopt;
}

bool ServiceFiles::write(const std::filesystem::path& path, std::string_view content) {
  std::error_code error = makeOwnerOnlyFolders(path.parent_path());
  if (!error) {
    error = AtomicFile::write(path, content, kOwnerOnly);
  }
  if (error) {
    Log::write("Could not write " + Log::outside(path.string()) + ": " + error.message());
    return false;
  }
  return true;
}

}  // namespace platform::services
