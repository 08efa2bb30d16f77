#pragma once

#include <optional>
#include <string>

#include "tools/account-server/CommandContext.h"
#include "tools/account-server/Reply.h"

namespace orvek::server {

// The player's profile and contacts: "update_info" (both of its forms), "active_email",
// "active_phone", and recovery through "forgot_password" and "input_otp".
class ProfileCommands {
 public:
  static Json updateInfo(CommandContext& context);
  static Json activeEmail(CommandContext& context);
  static Json activePhone(CommandContext& context);
  static Json forgotPassword(CommandContext& context);
  static Json inputOtp(CommandContext& context);

 private:
  // The older screen's form: "username", "password", "email", "phone".
  static Json updateByEvent(CommandContext& context);
  // The account form: "loginName", "password", "confirmPass", "mail", "phone", the rest.
  static Json updateProfile(CommandContext& context);
  // Empty when `wanted` may become the player's user name; otherwise why not.
  static std::optional<std::string_view> refuseUserName(const CommandContext& context,
                                                        const std::string& wanted);
  static void setUserName(Account& account, const std::string& wanted);
  static void setEmail(Account& account, const std::string& email);
  static void setPhone(Account& account, const std::string& phone);
};

}  // namespace orvek::server
