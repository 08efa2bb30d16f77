/*
 * Reads whole plain files up to a size cap, and replaces a file by writing a uniquely named
 * temporary beside it, syncing it and renaming it over the target. Every temporary of a target
 * shares the prefix from temporaryPrefix. That shared prefix is how removeTemporaries finds the
 * files that crashed writes left behind. write and createFolder set modes with fchmod after
 * creating the file or folder, so the umask cannot narrow them. Failures come back as
 * std::error_code values built from errno.
 */
#include "platform/foundation/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/FileDescriptor.h"
#include "platform/foundation/Log.h"

namespace platform {

namespace {

// Must be called straight after the failing call, since any later system call may overwrite errno.
std::error_code lastError() {
  return {errno, std::generic_category()};
}

std::error_code writeAll(int fd, std::string_view contents) {
  const char* next = contents.data();
  std::size_t left = contents.size();
  // write may take fewer bytes than asked, so the loop advances by what was written. EINTR means a
  // signal came before anything was written, so the same call is retried.
  while (left > 0) {
    const ssize_t written = ::write(fd, next, left);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return lastError();
    }
    next += written;
    left -= static_cast<std::size_t>(written);
  }
  return {};
}

// Makes the rename itself durable; best effort, since some file systems refuse to sync a folder.
void syncFolder(const std::filesystem::path& folder) {
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) {
    ::fsync(dir.get());
  }
}

}  // namespace

// For example, "/data/store.plist" gives ".store.plist.tmp-". The leading dot keeps the
// temporaries out of a plain listing.
std::string AtomicFile::temporaryPrefix(const std::filesystem::path& path) {
  return "." + path.filename().string() + ".tmp-";
}

std::error_code AtomicFile::createFolder(const std::filesystem::path& folder,
                                         std::filesystem::perms permissions) {
  // "a/b/" names the folder "a/b".
  const std::filesystem::path target = folder.has_filename() ? folder : folder.parent_path();
  std::error_code error;
  // create_directories makes only the folders above. The target itself is made with mkdir so that
  // its mode can be set exactly.
  if (target.has_parent_path()) {
    std::filesystem::create_directories(target.parent_path(), error);
    if (error) {
      return error;
    }
  }
  // The mask keeps the permission, setuid, setgid and sticky bits and drops any higher bits the
  // perms value carries.
  const auto mode = static_cast<mode_t>(permissions) & 07777;
  if (::mkdir(target.c_str(), mode) != 0) {
    // A folder that already exists counts as success and keeps its own mode.
    return errno == EEXIST ? std::error_code() : lastError();
  }
  // mkdir's mode went through the umask, which may have taken bits away.
  FileDescriptor made(::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  // The folder is reopened with O_NOFOLLOW so that the fchmod lands on the folder just made, not
  // on a link put in its place.
  if (!made.valid() || ::fchmod(made.get(), mode) != 0) {
    return lastError();
  }
  return {};
}

std::size_t AtomicFile::removeTemporaries(const std::filesystem::path& path,
                                          std::string_view owner) {
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const std::string prefix = temporaryPrefix(path);
  std::size_t removed = 0;
  std::error_code error;
  // A folder that cannot be listed, or an error partway through, ends the loop; the files removed
  // up to then are still counted.
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    std::error_code ignored;
    // symlink_status does not follow links, so a link carrying the prefix is left alone. A failed
    // unlink is not counted.
    if (entry->path().filename().string().starts_with(prefix) &&
        entry->symlink_status(ignored).type() == std::filesystem::file_type::regular &&
        ::unlink(entry->path().c_str()) == 0) {
      ++removed;
    }
  }
  if (removed != 0) {
    Log::write(std::string(owner) + ": removed " + std::to_string(removed) +
               " temporary file(s) that an interrupted write of " + Log::outside(path.string()) +
               " left");
  }
  return removed;
}

AtomicFile::ReadResult AtomicFile::read(const std::filesystem::path& path, Links links,
                                        std::size_t maxBytes) {
  ReadResult result;
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, forever. It changes
  // nothing for the plain files that are read below.
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == Links::Refuse ? O_NOFOLLOW : 0);
  FileDescriptor file(::open(path.c_str(), flags));
  if (!file.valid()) {
    // Only ENOENT means Missing. Any other open failure is Unreadable and keeps its errno,
    // including the ELOOP that O_NOFOLLOW gives for a link.
    result.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
    if (result.status == ReadStatus::Unreadable) {
      result.error = lastError();
    }
    return result;
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) {
    result.status = ReadStatus::Unreadable;
    result.error = lastError();
    return result;
  }
  // fstat checks the descriptor that is about to be read, not whatever the path may name later.
  if (!S_ISREG(info.st_mode)) {
    result.status = ReadStatus::Unreadable;
    result.error = std::make_error_code(S_ISDIR(info.st_mode) ? std::errc::is_a_directory
                                                              : std::errc::invalid_argument);
    return result;
  }
  // Clearing the contents means a rejected read never hands back part of the file.
  const auto tooLarge = [&result] {
    result.status = ReadStatus::Unreadable;
    result.error = std::make_error_code(std::errc::file_too_large);
    result.contents.clear();
    return result;
  };
  // A file that is already too large is refused without reading it. The loop below still catches a
  // file that grows while it is read.
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    return tooLarge();
  }
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      result.status = ReadStatus::Unreadable;
      result.error = lastError();
      result.contents.clear();
      return result;
    }
    if (got == 0) {
      break;
    }
    // The check subtracts rather than adds, so that size + got cannot overflow when maxBytes is
    // kNoLimit. For example, with maxBytes 100 and 90 bytes held, a 64-byte chunk is refused
    // because 64 > 10.
    if (static_cast<std::size_t>(got) > maxBytes - result.contents.size()) {
      return tooLarge();
    }
    result.contents.append(buffer.data(), static_cast<std::size_t>(got));
  }
  result.status = ReadStatus::Ok;
  return result;
}

std::error_code AtomicFile::write(const std::filesystem::path& path, std::string_view contents,
                                  std::filesystem::perms permissions) {
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  // mkstemp replaces the six X with characters of its own. The temporary sits in the target's
  // folder so that the rename stays on one file system.
  std::string name = (folder / (temporaryPrefix(path) + "XXXXXX")).string();
  // mkstemp creates the file 0600 and exclusively, under a name no other write uses.
  FileDescriptor file(::mkstemp(name.data()));
  if (!file.valid()) {
    return lastError();
  }
  const std::filesystem::path temporary(name);
  // Closes the descriptor before unlinking the temporary, and returns the first error seen.
  auto fail = [&](std::error_code error) {
    file.reset();
    ::unlink(temporary.c_str());
    return error;
  };

  // The mode is set through the descriptor before any byte is written, replacing mkstemp's 0600.
  if (::fchmod(file.get(), static_cast<mode_t>(permissions) & 07777) != 0) {
    return fail(lastError());
  }
  if (auto error = writeAll(file.get(), contents)) {
    return fail(error);
  }
  // Without this sync, a crash could keep the rename but not the data, leaving a short or empty
  // file under the target's name.
  if (::fsync(file.get()) != 0) {
    return fail(lastError());
  }
  // close can report a delayed write error, so its result is checked before the rename.
  if (file.reset() != 0) {
    return fail(lastError());
  }
  // On POSIX, rename replaces the target in one step, so readers see either the old file or the
  // new one.
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    return fail(lastError());
  }
  // A failure to sync the folder is ignored; the write has already succeeded.
  syncFolder(folder);
  return {};
}

}  // namespace platform
