#include "Utility/StringHelper.h"

#include "platform/foundation/Crypto.h"

namespace orvek {

namespace {

constexpr std::size_t kRandomPrefixLength = 5;

bool staysAsIs(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_' || c == '~';
}

}  // namespace

std::string StringHelper::md5(std::string_view text) {
  return platform::Crypto::md5Hex(text);
}

std::string StringHelper::urlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (staysAsIs(c)) {
      out.push_back(ch);
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0f]);
    }
  }
  return out;
}

std::string StringHelper::getRandomCharAsNString() {
  return platform::Crypto::randomLowercase(kRandomPrefixLength);
}

std::string StringHelper::base64Encode(std::string_view text) {
  return getRandomCharAsNString() + platform::Crypto::base64Encode(text);
}

std::string StringHelper::setDefaultIfNull(const platform::Value& text) {
  return text.isAbsent() ? std::string() : text.description();
}

bool StringHelper::checkNULLString(const platform::Value& text) {
  return setDefaultIfNull(text).empty();
}

}  // namespace orvek
