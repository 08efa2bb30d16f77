/*
 * Converts passwords to and from their wire form. encode puts five random lower-case letters in
 * front of the Base64 text. decode checks those letters and drops them before decoding the rest.
 */
#include "tools/account-server/PasswordCodec.h"

#include <algorithm>

#include "platform/foundation/Crypto.h"

namespace orvek::server {

std::string PasswordCodec::encode(std::string_view password) {
  return platform::Crypto::randomLowercase(kPrefixLength) +
         platform::Crypto::base64Encode(password);
}

std::optional<std::string> PasswordCodec::decode(std::string_view wire) {
  // A string shorter than the prefix has nothing left to decode, so it is refused.
  if (wire.size() < kPrefixLength) {
    return std::nullopt;
  }
  const std::string_view prefix = wire.substr(0, kPrefixLength);
  if (!std::all_of(prefix.begin(), prefix.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
    return std::nullopt;
  }
  std::string password;
  if (!platform::Crypto::base64Decode(wire.substr(kPrefixLength), password)) {
    return std::nullopt;
  }
  return password;
}

}  // namespace orvek::server
