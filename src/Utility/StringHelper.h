#pragma once

#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace orvek {

// Text operations shared by the request building and the screens.
class StringHelper {
 public:
  // MD5 of the text as 32 lower-case hex digits. Like a C string, the text ends at its first zero
  // byte: the signatures the server checks were made that way.
  static std::string md5(std::string_view text);

  // Form encoding (application/x-www-form-urlencoded) of the UTF-8 bytes: A-Z a-z 0-9 . - _ ~
  // stay, a space becomes "+", every other byte "%XX" with upper-case hex digits.
  static std::string urlEncode(std::string_view text);

  // Five letters, each drawn uniformly from a-z.
  static std::string getRandomCharAsNString();

  // How a password travels to the server: five random a-z letters, then the standard Base64 of
  // the text (padded, no line breaks). The account server expects the five-letter prefix and
  // removes it before decoding.
  static std::string base64Encode(std::string_view text);

  // The text for a value that goes to the server or into a form: "" when the value is missing,
  // the null placeholder or empty; a string as it is; a number in decimal (anything else as it
  // prints).
  static std::string setDefaultIfNull(const platform::Value& text);
  // Whether a value counts as no text: missing, the null placeholder or the empty string.
  static bool checkNULLString(const platform::Value& text);
};

}  // namespace orvek
