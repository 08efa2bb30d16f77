/*
 * Folds only 'A' to 'Z', one byte at a time. Texts of different lengths are unequal at once, so
 * std::equal never reads past the shorter one.
 */
#include "platform/foundation/AsciiText.h"

#include <algorithm>

namespace platform {

std::string AsciiText::lowercase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    c = lowercase(c);
  }
  return lower;
}

bool AsciiText::equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return lowercase(x) == lowercase(y);
         });
}

}  // namespace platform
