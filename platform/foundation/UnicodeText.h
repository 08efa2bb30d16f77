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

  // Whether `bytes` are well-formed UTF-8 (no overlong forms, surrogates or code points past
  // U+10FFFF).
  static bool isValidUtf8(std::string_view bytes);
  // `bytes` as well-formed UTF-8: each ill-formed part (the longest start of a character that
  // cannot go on, or one stray byte) becomes one U+FFFD, as browsers read broken pages. Text from
  // outside is made valid so before it is measured or cut, so every count of it is a count of
  // characters.
  static std::string validUtf8(std::string_view bytes);
};

}  // namespace platform
