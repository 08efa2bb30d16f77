#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace orvek {

// What the kit's profile forms (the profile edit screen and the main panel's edit form) do with
// the account server's answer to a profile update. One place, so that both keep the player's
// record and the remembered accounts alike.
class ProfileUpdate {
 public:
  // Whether an answer came (`replied`) and says the update was made ("status" 1).
  static bool succeeded(bool replied, const platform::Value& reply);

  // After a successful update: the player's record takes the reply's values (the verification
  // flags stay as they are), and the account is remembered with `newPassword`, the password the
  // form sent. An account is remembered only with a password and under the name the reply
  // gives: an empty password would replace a stored one, and either would push a usable account
  // out of the short list of remembered accounts.
  static void applySuccess(const platform::Value& reply, const std::string& newPassword);

  // The reply's "msg" when it is a text; anything else, or no reply, is nothing to show.
  static std::optional<std::string> message(const platform::Value& reply);
};

}  // namespace orvek
