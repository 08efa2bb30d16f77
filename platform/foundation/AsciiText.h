#pragma once

#include <string>
#include <string_view>

namespace platform {

// Text operations on ASCII letters alone, whatever the process's locale. Protocol texts (keys,
// header names) must fold the same way on every device and on the server: under a Turkish locale
// the C library folds "I" to a dotless "i", which would change a signature's key order.
class AsciiText {
 public:
  // "A"-"Z" to "a"-"z"; every other byte, UTF-8 included, is left as it is.
  static constexpr char lowercase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  static std::string lowercase(std::string_view text);
  // Equal once both are folded: header names, URL schemes, month names.
  static bool equalsIgnoringCase(std::string_view a, std::string_view b);
};

}  // namespace platform
