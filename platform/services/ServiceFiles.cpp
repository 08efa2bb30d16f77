#include "platform/services/ServiceFiles.h"

#include <system_error>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"

namespace platform::services {

namespace {

constexpr auto kOwnerOnly =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

}  // namespace

std::optional<std::string> ServiceFiles::read(const std::filesystem::path& path) {
  AtomicFile::ReadResult result = AtomicFile::read(path);
  switch (result.status) {
    case AtomicFile::ReadStatus::Ok:
      return std::move(result.contents);
    case AtomicFile::ReadStatus::Unreadable:
      Log::write("Could not read " + path.string() + ": " + result.error.message());
      return std::nullopt;
    case AtomicFile::ReadStatus::Missing:
      break;
  }
  return std::nullopt;
}

bool ServiceFiles::write(const std::filesystem::path& path, std::string_view content) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (!error) {
    error = AtomicFile::write(path, content, kOwnerOnly);
  }
  if (error) {
    Log::write("Could not write " + path.string() + ": " + error.message());
    return false;
  }
  return true;
}

}  // namespace platform::services
