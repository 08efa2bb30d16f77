#include "tools/account-server/RandomText.h"

#include <cstdint>

#include "platform/foundation/Crypto.h"

namespace orvek::server {

std::string RandomText::hex(std::size_t bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * bytes);
  for (std::uint8_t byte : platform::Crypto::randomBytes(bytes)) {
    text += kHex[byte >> 4];
    text += kHex[byte & 0x0f];
  }
  return text;
}

std::string RandomText::digits(std::size_t count) {
  std::string text;
  text.reserve(count);
  while (text.size() < count) {
    for (std::uint8_t byte : platform::Crypto::randomBytes(count)) {
      // 250 is the largest multiple of 10 that fits a byte; dropping the rest keeps it uniform.
      if (byte < 250 && text.size() < count) {
        text += static_cast<char>('0' + byte % 10);
      }
    }
  }
  return text;
}

}  // namespace orvek::server
