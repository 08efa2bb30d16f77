#pragma once

#include <functional>
#include <string>

#include "platform/foundation/Value.h"

namespace orvek {

// What the kit's profile forms (the profile edit screen and the main panel's edit form) do with
// the account server's answer to a profile update. One place, so that both keep the player's
// record and the remembered accounts alike.
class ProfileUpdate {
 public:
  // The form's own part of an answer, given whether the update was made; run only while the
  // form that sent it is still there to change.
  using FormPart = std::function<void(bool made)>;

  // Sends `request` ("update_info"). The answer is settled (see settle) whether or not the form
  // is still open: the server has acted on it, so the records must follow. `sentPassword` is
  // the new password the request carries.
  static void send(const platform::Dictionary& request, const std::string& sentPassword,
                   FormPart formPart);

  // The part of an answer that needs no form: a made update goes into the player's record and
  // the remembered accounts, and the reply's "msg" is toasted whatever the status. True when
  // the update was made.
  static bool settle(bool replied, const platform::Value& reply, const std::string& sentPassword);

  // Whether an answer came (`replied`) and says the update was made ("status" 1).
  static bool succeeded(bool replied, const platform::Value& reply);

  // After a successful update: the player's record takes the reply's values (the verification
  // flags stay as they are), and the account is remembered with `newPassword`, the password the
  // request carried. An account is remembered only with a password and under the name the reply
  // gives: an empty password would replace a stored one, and either would push a usable account
  // out of the short list of remembered accounts.
  static void applySuccess(const platform::Value& reply, const std::string& newPassword);
};

}  // namespace orvek
