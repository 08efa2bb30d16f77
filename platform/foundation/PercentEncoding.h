#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Reading the encodings of URLs and form bodies.
class PercentEncoding {
 public:
  // The value of one hexadecimal digit, either case; nothing for any other character.
  static std::optional<int> hexDigit(char c);

  // Decodes a form-encoded (application/x-www-form-urlencoded) text: "+" is a space and "%XY" the
  // byte XY. A "%" without two hexadecimal digits after it is kept as it is, as browsers do.
  static std::string formDecode(std::string_view text);
};

}  // namespace platform
