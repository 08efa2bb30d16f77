#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The encodings of URLs and form bodies.
class PercentEncoding {
 public:
  // Form encoding (application/x-www-form-urlencoded) of the UTF-8 bytes: A-Z a-z 0-9 . - _ ~
  // stay, a space becomes "+", every other byte "%XX" with upper-case hex digits.
  static std::string formEncode(std::string_view text);

  // The value of one hexadecimal digit, either case; nothing for any other character.
  static std::optional<int> hexDigit(char c);

  // Decodes a form-encoded (application/x-www-form-urlencoded) text: "+" is a space and "%XY" the
  // byte XY. A "%" without two hexadecimal digits after it is kept as it is, as browsers do.
  static std::string formDecode(std::string_view text);

  using Field = std::pair<std::string, std::string>;
  // The fields of a form body or a query ("a=1&b=2"), each name and value decoded, in order.
  // Empty fields ("a=1&&b=2") are skipped; a field without "=" has the empty value.
  static std::vector<Field> formFields(std::string_view text);
};

}  // namespace platform
