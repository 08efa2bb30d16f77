#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvek::server {

// A password as the server keeps it: a salted PBKDF2-HMAC-SHA256 digest, never the text.
class PasswordHash {
 public:
  // No password on file (quick-play and social accounts).
  PasswordHash() = default;

  static PasswordHash make(std::string_view password);

  bool empty() const { return digest_.empty(); }
  bool matches(std::string_view password) const;

 private:
  std::vector<std::uint8_t> salt_;
  std::vector<std::uint8_t> digest_;
};

}  // namespace orvek::server
