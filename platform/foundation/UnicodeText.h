#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

  // Where the characters a person sees begin and the text ends, as UTF-16 offsets (the units of
  // the screens' ranges): 0, then one offset after each extended grapheme cluster. A cluster is
  // what the player takes for one character: a flag, an emoji with its skin tone or a joined
  // family, a letter with its combining marks; it may take many code points. Empty text gives
  // {0}.
  static std::vector<std::size_t> graphemeClusterBoundaries(std::string_view utf8);
};

}  // namespace platform
