#pragma once

#include <string>
#include <string_view>

#include "tools/account-server/FormBody.h"

namespace orvek::server {

// The "sign" parameter: lower-case hex MD5 of the values of the parameters that stand before
// "sign", ordered by key without regard to case (a repeated key gives its first value each
// time), each followed by "#", and then the app key.
class RequestSignature {
 public:
  static std::string signedText(const FormBody& form, std::string_view appKey);
  static std::string compute(const FormBody& form, std::string_view appKey);
  // False when "sign" is missing or does not match.
  static bool verify(const FormBody& form, std::string_view appKey);

  // The store receipt is signed in the escaped form the client sends it in: its Base64 text with
  // "/", "+" and "=" written as %2F, %2B and %3D.
  static std::string escapeReceipt(std::string_view base64);
};

}  // namespace orvek::server
