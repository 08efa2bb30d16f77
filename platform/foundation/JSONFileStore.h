#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/foundation/Value.h"

namespace platform {

// Values by key, kept in memory and mirrored to a file holding one JSON object: what the
// preferences and the secrets have in common, so both read, survive damage and write the same
// way.
//
// The file is read once, on first use, through the kit's one bounded JSON parse; temporary files
// that interrupted writes left beside it are removed then. One that is missing reads as empty; one
// that cannot be read (a link or anything but a plain file included: no link is followed and no
// FIFO waited on), is not a JSON object, nests too deep, or holds a member the format refuses also
// reads as empty and is logged by its path, never by its content. Every change replaces the file
// atomically; a write that fails is logged, the change stays in memory, and the next change (or
// synchronize) writes it. A store whose inspection refuses its file keeps its values in memory only
// until the next reload.
//
// Thread-safe.
class JSONFileStore {
 public:
  // What sets one store's file apart from another's.
  struct Format {
    // Begins every log line.
    std::string name;
    // Where the file is; asked on each first read, so it follows the data folder of that moment.
    std::function<std::filesystem::path()> location;
    // Runs before each first read and may repair what it finds; may be empty. False refuses the
    // file and its folder: nothing is read from there or written there until the next reload, and
    // the values live in memory only. The inspection logs why.
    std::function<bool(const std::filesystem::path& file)> inspect;
    // Makes the file's folder before a write; an error stops the write.
    std::function<std::error_code(const std::filesystem::path& folder)> makeFolder;
    // The mode of the file, whatever the umask.
    std::filesystem::perms permissions =
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    // One member of the file, as the JSON parse gave it, as a stored value; nothing when it is not
    // valid, which makes the whole file corrupt.
    std::function<std::optional<Value>(const Value& member)> decode;
    // A stored value as a member of the file. Only values the owning store let in reach it.
    std::function<nlohmann::json(const Value& value)> encode;
    // Ends the file with a line break, for files a person may open.
    bool finalNewline = false;
  };

  explicit JSONFileStore(Format format);
  JSONFileStore(const JSONFileStore&) = delete;
  JSONFileStore& operator=(const JSONFileStore&) = delete;

  // The stored value, or nil when the key is missing.
  Value get(std::string_view key) const;
  bool contains(std::string_view key) const;
  Dictionary values() const;

  // Stores the value and writes the file, unless the same value is stored and on disk already.
  // False when the file could not be written.
  bool set(std::string_view key, Value value);
  // Removes the key and writes the file. A missing key writes only a change still pending.
  bool remove(std::string_view key);
  // Writes a change still pending; true when the file holds what memory holds (never for a refused
  // file).
  bool synchronize();

  // Drops what is in memory and reads the file again, as a restart would.
  void reload();
  // Forgets everything in memory, the file's location included.
  void forget();

  std::filesystem::path filePath() const;

 private:
  void loadLocked() const;
  // The file's members as stored values; nothing when the file is not a JSON object of members
  // the format accepts.
  std::optional<Dictionary> decodeFile(std::string_view text) const;
  bool writeLocked();

  const Format format_;
  mutable std::mutex mutex_;
  mutable bool loaded_ = false;
  mutable std::filesystem::path path_;
  mutable Dictionary values_;
  mutable bool refused_ = false;
  bool dirty_ = false;
};

}  // namespace platform
