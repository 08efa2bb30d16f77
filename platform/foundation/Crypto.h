#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Digests, encodings and randomness on the system's crypto library.
class Crypto {
 public:
  // MD5 as 32 lower-case hex digits. Like a C string, the input ends at its first zero byte.
  static std::string md5Hex(std::string_view text);
  // Standard Base64 with padding and no line breaks.
  static std::string base64Encode(std::string_view bytes);
  static std::string base64Encode(const std::vector<std::uint8_t>& bytes);
  // Decodes standard Base64; nothing when the text is not valid Base64.
  static bool base64Decode(std::string_view text, std::string& out);
  // `count` lower-case letters a-z, each drawn uniformly.
  static std::string randomLowercase(std::size_t count);
  // `count` bytes from the system's cryptographic generator.
  static std::vector<std::uint8_t> randomBytes(std::size_t count);
  // A new random (version 4) UUID as upper-case text: "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
  static std::string randomUUIDString();
};

}  // namespace platform
