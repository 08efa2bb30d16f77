#include "platform/foundation/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cstring>
#include <memory>

namespace platform {

std::string Crypto::md5Hex(std::string_view text) {
  // C-string semantics: whatever follows a zero byte is not part of the input.
  const std::size_t length = std::min(text.size(), std::strlen(std::string(text).c_str()));
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int digestLength = 0;
  EVP_Digest(text.data(), length, digest.data(), &digestLength, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(digestLength * 2);
  for (unsigned int i = 0; i < digestLength; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0x0f]);
  }
  return out;
}

std::string Crypto::base64Encode(std::string_view bytes) {
  if (bytes.empty()) {
    return {};
  }
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  const int written =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                      reinterpret_cast<const unsigned char*>(bytes.data()),
                      static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(written));
  return out;
}

std::string Crypto::base64Encode(const std::vector<std::uint8_t>& bytes) {
  return base64Encode(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool Crypto::base64Decode(std::string_view text, std::string& out) {
  out.clear();
  if (text.size() % 4 != 0) {
    return false;
  }
  if (text.empty()) {
    return true;
  }
  std::string buffer(3 * (text.size() / 4), '\0');
  const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(buffer.data()),
                                      reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<int>(text.size()));
  if (written < 0) {
    return false;
  }
  // EVP_DecodeBlock counts padding as zero bytes; drop them.
  std::size_t size = static_cast<std::size_t>(written);
  for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) {
    --size;
  }
  buffer.resize(size);
  out = std::move(buffer);
  return true;
}

std::string Crypto::randomLowercase(std::size_t count) {
  std::string out;
  out.reserve(count);
  while (out.size() < count) {
    unsigned char byte = 0;
    RAND_bytes(&byte, 1);
    // 26 * 9 = 234: rejecting the rest keeps every letter equally likely.
    if (byte < 234) {
      out.push_back(static_cast<char>('a' + byte % 26));
    }
  }
  return out;
}

}  // namespace platform
