#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/JSONFileStore.h"
#include "platform/foundation/Value.h"

namespace platform {

// The app's preferences: typed values by key, kept in a JSON file in the data folder
// (Environment::dataDirectory()/"UserDefaults.json"). Values keep their kind across restarts: an
// integer stays an integer, a real a real, and data and URLs read back as data and URLs. A key that
// was never set is missing, which is not the same as an empty string or a zero.
//
// The file is read once, on first use, and kept in memory. Every change is written at once, by
// atomic replacement, to a file only its owner may read or write (0600); a missing data folder is
// made owner-only (0700). A corrupt or unreadable file
// (nested too deep, a link, a FIFO or anything but a plain file included) reads as empty and is
// logged, without its content; the next change replaces it. No secret belongs here: use
// SecureStore.
//
// Thread-safe.
class UserDefaults {
 public:
  static UserDefaults& standard();

  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

  // The stored value, or nil when the key is missing.
  Value objectForKey(std::string_view key) const;
  bool contains(std::string_view key) const;
  // A string as it is, a number or boolean in decimal; nothing for a missing key or another kind.
  std::optional<std::string> stringForKey(std::string_view key) const;
  // The value read with the platform's number rules (Value::integerValue and friends); a missing
  // key reads as 0 / 0.0 / false.
  std::int64_t integerForKey(std::string_view key) const;
  double doubleForKey(std::string_view key) const;
  bool boolForKey(std::string_view key) const;
  // Every stored key and value.
  Dictionary dictionaryRepresentation() const;

  // Stores the value and writes the file. Setting nil removes the key. Opaque objects (and lists
  // or dictionaries holding one), non-finite reals and text that is not UTF-8 cannot be kept in
  // the file: they are refused with a log line and nothing changes. Returns false when refused or
  // when the file could not be written (the value is then kept in memory and written with the next
  // change or synchronize()).
  bool set(std::string_view key, Value value);
  // Removes the key and writes the file. Removing a missing key changes nothing.
  bool remove(std::string_view key);
  // Every change is already on disk, so this only retries a write that failed. True when the file
  // holds what memory holds.
  bool synchronize();

  // Drops what is in memory and reads the file again, as a restart would.
  void reload();
  // Forgets everything in memory; the next use reads the file of the data folder set then.
  void resetForTesting();

  // Where the values are kept (resolved from the data folder when first used).
  std::filesystem::path filePath() const;

 private:
  UserDefaults();

  JSONFileStore file_;
};

}  // namespace platform
