#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Reading the encodings of URLs and form bodies.
class PercentEncoding {
 public:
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
