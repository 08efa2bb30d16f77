#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

// Whole-file reads and crash-safe replacement of small files (the stores, bundle plists).
//
// A write goes to a fresh temporary file beside the target, is flushed to disk, and is then renamed
// over the target. Whoever reads the file, and whatever a crash interrupts, sees either the old
// contents or the new ones, never a torn mix. Temporary names are unique per write, so a temporary
// file left behind by a crashed process never gets in the way of a later write.
class AtomicFile {
 public:
  enum class ReadStatus { Ok, Missing, Unreadable };

  struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string contents;
    // Why the file could not be read (Unreadable only).
    std::error_code error;
  };

  // The whole file. A file that does not exist is Missing; one that exists but cannot be read (a
  // folder, a symlink loop, no permission, an I/O error) is Unreadable.
  static ReadResult read(const std::filesystem::path& path);

  // Replaces `path` with `contents`. The new file has exactly `permissions` from the moment it
  // exists, whatever the umask, so a secret is never briefly readable by others. The folder must
  // exist. On failure the old file is left as it was, no temporary file is left behind, and the
  // error says why.
  [[nodiscard]] static std::error_code write(const std::filesystem::path& path,
                                             std::string_view contents,
                                             std::filesystem::perms permissions);

  // The prefix of the temporary files a write of `path` uses (tests look for leftovers with it).
  static std::string temporaryPrefix(const std::filesystem::path& path);
};

}  // namespace platform
