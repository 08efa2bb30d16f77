/*
 * Wraps OpenSSL for MD5 hex digests, Base64 encoding and decoding, and random bytes. Random
 * letters and version 4 UUID text are built on top of randomBytes. Decoding checks the text
 * strictly before passing it to EVP_DecodeBlock, then trims the zero bytes the decoder reports for
 * padding.
 */
#include "platform/foundation/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>

namespace platform {

namespace {

// Whole groups of four from the standard alphabet, with padding only at the very end. The
// decoder underneath is more lenient (white space, padding in the middle) than callers expect.
bool isStandardBase64(std::string_view text) {
  // For example, "QQ==" passes this check while "QQ=" fails it on length.
  if (text.size() % 4 != 0) {
    return false;
  }
  std::size_t padding = 0;
  if (text.ends_with("==")) {
    padding = 2;
  } else if (text.ends_with('=')) {
    padding = 1;
  }
  // Only the trailing padding is skipped, so an '=' anywhere earlier fails the alphabet check;
  // "Q===" fails because only two are skipped.
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    const char c = text[i];
    const bool valid = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '+' || c == '/';
    if (!valid) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string Crypto::md5Hex(std::string_view text) {
  // C-string semantics: whatever follows a zero byte is not part of the input.
  const std::size_t length = std::min(text.size(), text.find('\0'));
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int digestLength = 0;
  EVP_Digest(text.data(), length, digest.data(), &digestLength, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(digestLength * 2);
  // Each byte splits into a high and a low nibble; MD5's 16 bytes give 32 digits.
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
  // Each 3 bytes become 4 characters, rounded up, so 5 bytes take 8.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                      reinterpret_cast<const unsigned char*>(bytes.data()),
                                      static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(written));
  return out;
}

std::string Crypto::base64Encode(const std::vector<std::uint8_t>& bytes) {
  return base64Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool Crypto::base64Decode(std::string_view text, std::string& out) {
  out.clear();
  if (!isStandardBase64(text)) {
    return false;
  }
  // Empty text is valid and decodes to nothing.
  if (text.empty()) {
    return true;
  }
  // The buffer holds 3 bytes for each 4 characters, so 8 characters give a 6-byte buffer.
  std::string buffer(3 * (text.size() / 4), '\0');
  const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(buffer.data()),
                                      reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<int>(text.size()));
  if (written < 0) {
    return false;
  }
  // EVP_DecodeBlock counts padding as zero bytes; drop them.
  const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
  buffer.resize(static_cast<std::size_t>(written) - padding);
  out = std::move(buffer);
  return true;
}

std::vector<std::uint8_t> Crypto::randomBytes(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  if (count == 0) {
    return bytes;
  }
  // RAND_bytes returns 1 on success.
  if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
    // The generator could not seed itself; the operating system's source still varies.
    std::random_device device;
    std::uniform_int_distribution<int> byte(0, 255);
    std::generate(bytes.begin(), bytes.end(),
                  [&] { return static_cast<std::uint8_t>(byte(device)); });
  }
  return bytes;
}

std::string Crypto::randomLowercase(std::size_t count) {
  std::string out;
  out.reserve(count);
  while (out.size() < count) {
    // Asks for 8 more bytes than are still needed, to cover rejected bytes. The outer loop repeats
    // until enough letters are kept.
    for (const std::uint8_t byte : randomBytes(count - out.size() + 8)) {
      // 26 * 9 = 234: rejecting the rest keeps every letter equally likely.
      if (byte < 234 && out.size() < count) {
        out.push_back(static_cast<char>('a' + byte % 26));
      }
    }
  }
  return out;
}

std::string Crypto::randomUUIDString() {
  std::vector<std::uint8_t> b = randomBytes(16);
  // The high nibble of byte 6 becomes 4, and the top two bits of byte 8 become binary 10.
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0f) | 0x40);  // version 4: random
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3f) | 0x80);  // the standard variant
  char text[37];
  // 32 hex digits, four hyphens and the terminating zero fill exactly 37 chars.
  std::snprintf(text, sizeof text,
                "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14],
                b[15]);
  return text;
}

}  // namespace platform
