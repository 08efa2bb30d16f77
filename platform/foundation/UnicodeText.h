#pragma once

#include <string>
#include <string_view>

namespace platform {

// Text operations that need the Unicode tables rather than ASCII rules: a player's name may be
// Vietnamese ("đ", "ư", "ễ"), which a byte-wise toupper leaves as it is.
class UnicodeText {
 public:
  // Full Unicode upper-case mapping of UTF-8 text, independent of the process's locale ("ß"
  // becomes "SS"). Bytes that are not valid UTF-8 come out as U+FFFD.
  static std::string uppercase(std::string_view utf8);
};

}  // namespace platform
