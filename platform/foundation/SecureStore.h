#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/JSONFileStore.h"

namespace platform {

// Secrets by key (access tokens, remembered accounts, stable device identifiers): string values in
// Environment::dataDirectory()/"secure"/"store.json", a file only its owner can read (0600) in a
// folder only its owner can open (0700). Both are created so, and the data folder too when
// missing. The file is replaced atomically on every change.
//
// The file is read once, on first use, and kept in memory. Before that the folder and the file are
// vetted without following links: each must belong to the process's user, be a real folder and a
// plain file (not a link, a FIFO or a device), and be closed to changes by others. One that others
// may only read is tightened. Otherwise the store refuses them with a log line: it reads nothing
// from there, writes nothing there, and keeps its values in memory for this run only (set() then
// answers false). A corrupt or unreadable file reads as empty (and is logged, without its content);
// the next change replaces it. Values and their lengths are never logged.
//
// Thread-safe.
class SecureStore {
 public:
  static SecureStore& shared();

  SecureStore(const SecureStore&) = delete;
  SecureStore& operator=(const SecureStore&) = delete;

  // The stored text, or nothing when the key is missing (an empty string is a stored value).
  std::optional<std::string> get(std::string_view key) const;
  // Stores the text and writes the file. Text that is not UTF-8 is refused. Returns false when
  // refused or when the file could not be written (the value is then kept in memory and written
  // with the next change, unless the file itself was refused).
  bool set(std::string_view key, std::string_view value);
  // Removes the key and writes the file. Removing a missing key changes nothing.
  bool remove(std::string_view key);

  // Drops what is in memory and reads the file again, as a restart would.
  void reload();
  // Forgets everything in memory; the next use reads the file of the data folder set then.
  void resetForTesting();

  enum class Entry { Folder, File };
  // Why the folder or file at `path` may not be trusted with secrets, by the checks this store
  // makes of its own: it must be the process user's own, closed to changes by others, and a real
  // folder or a plain file, not a link. Nothing when it may be trusted or is missing. Never changes
  // what it examines.
  static std::optional<std::string> whyUntrusted(const std::filesystem::path& path, Entry entry);

  // Where the secrets are kept (resolved from the data folder when first used).
  std::filesystem::path filePath() const;

 private:
  SecureStore();

  // Holds only strings.
  JSONFileStore file_;
};

}  // namespace platform
