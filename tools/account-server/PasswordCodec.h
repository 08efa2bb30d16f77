#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvek::server {

// Passwords travel as five random letters a-z followed by the standard Base64 of their UTF-8
// bytes. The letters only vary the text on the wire; they carry nothing.
class PasswordCodec {
 public:
  static constexpr std::size_t kPrefixLength = 5;

  static std::string encode(std::string_view password);
  // Nothing when the prefix is not five lower-case letters or the rest is not Base64.
  static std::optional<std::string> decode(std::string_view wire);
};

}  // namespace orvek::server
