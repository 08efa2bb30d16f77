#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace orvek {

// The phone verification of the account screens: asking the server to text a code to the
// player's phone, and sending back the code the player typed. Each reply is read the way the
// screens' listeners take it, whatever came back.
//
// A reply may come after the screen that asked has closed. What needs no screen is done here
// all the same: a confirmed code marks the phone verified in the player's record, and when no
// listener took the reply its message is toasted here (a toast needs no view).
class PhoneVerification {
 public:
  // The reply's "msg": nothing when it is not a text or no reply came. Returns whether a
  // listener took the reply.
  using CodeAsked = std::function<bool(const std::optional<std::string>& message)>;
  // The reply's "msg" and its "status" as an integer (0 when absent or when no reply came).
  // Returns whether a listener took the reply.
  using CodeSent =
      std::function<bool(const std::optional<std::string>& message, std::int32_t status)>;

  static constexpr std::int32_t kConfirmed = 1;

  static void askForCode(CodeAsked done);
  static void sendCode(const std::string& code, CodeSent done);
};

}  // namespace orvek
