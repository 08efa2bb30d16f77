#pragma once

#include "tools/account-server/CommandContext.h"
#include "tools/account-server/Reply.h"

namespace orvek::server {

// Starting and ending a login: "register", "login" (password, play now, social), "check_token"
// and "logout".
class SessionCommands {
 public:
  static Json registerAccount(CommandContext& context);
  static Json login(CommandContext& context);
  static Json checkToken(CommandContext& context);
  static Json logout(CommandContext& context);

 private:
  static Json passwordLogin(CommandContext& context);
  static Json quickPlay(CommandContext& context);
  static Json socialLogin(CommandContext& context, int loginType);
  static Json startSession(CommandContext& context, const Account& account, std::string_view msg);
};

}  // namespace orvek::server
