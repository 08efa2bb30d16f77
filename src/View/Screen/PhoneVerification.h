#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace orvek {

// The phone verification of the account screens: asking the server to text a code to the
// player's phone, and sending back the code the player typed. Each reply is read the way the
// screens' listeners take it, whatever came back.
class PhoneVerification {
 public:
  // The reply's "msg": nothing when it is not a text or no reply came.
  using CodeAsked = std::function<void(const std::optional<std::string>& message)>;
  // The reply's "msg" and its "status" as an integer (0 when absent or when no reply came).
  using CodeSent =
      std::function<void(const std::optional<std::string>& message, std::int32_t status)>;

  static void askForCode(CodeAsked done);
  static void sendCode(const std::string& code, CodeSent done);
};

}  // namespace orvek
