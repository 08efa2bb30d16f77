#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

// Whole-file reads and crash-safe replacement of small files (the stores, bundle plists).
//
// A write goes to a fresh temporary file beside the target, is flushed to disk, and is then renamed
// over the target. Whoever reads the file, and whatever a crash interrupts, sees either the old
// contents or the new ones, never a torn mix. Temporary names are unique per write, so a temporary
// file left behind by a crashed process never gets in the way of a later write; its owner removes
// it with removeTemporaries() when it next opens the file.
class AtomicFile {
 public:
  enum class ReadStatus { Ok, Missing, Unreadable };

  // Whether a read goes through a symbolic link at the path itself. A store's own file is never
  // read through one: the link could show someone else's file as the store.
  enum class Links { Follow, Refuse };

  struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string contents;
    // Why the file could not be read (Unreadable only).
    std::error_code error;
  };

  static constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

  // The whole file. A file that does not exist is Missing; one that exists but cannot be read (a
  // folder, a FIFO or anything else that is not a plain file, a symlink loop, a refused link, no
  // permission, an I/O error, more than `maxBytes`) is Unreadable. Never waits on a FIFO or a
  // device, and never holds more than `maxBytes` of a file that grows while it is read.
  static ReadResult read(const std::filesystem::path& path, Links links = Links::Follow,
                         std::size_t maxBytes = kNoLimit);

  // Replaces `path` with `contents`. The new file has exactly `permissions` from the moment it
  // exists, whatever the umask, so a secret is never briefly readable by others. The folder must
  // exist. On failure the old file is left as it was, no temporary file is left behind, and the
  // error says why.
  [[nodiscard]] static std::error_code write(const std::filesystem::path& path,
                                             std::string_view contents,
                                             std::filesystem::perms permissions);

  // Makes `folder` with exactly `permissions` from the moment it exists, whatever the umask; the
  // folders above it are made as usual when missing. A folder that exists already is left as it is.
  [[nodiscard]] static std::error_code createFolder(const std::filesystem::path& folder,
                                                    std::filesystem::perms permissions);

  // Removes the temporary files that interrupted writes of `path` left beside it: a killed process
  // never gets to remove its own, and they hold whatever was being written (old tokens included).
  // Only plain files are removed, and how many is logged under `owner` (the store's name). Call it
  // only while no write of `path` is under way. Returns how many were removed.
  static std::size_t removeTemporaries(const std::filesystem::path& path, std::string_view owner);

  // The prefix of the temporary files a write of `path` uses.
  static std::string temporaryPrefix(const std::filesystem::path& path);
};

}  // namespace platform
