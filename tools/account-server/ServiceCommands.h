#pragma once

#include "tools/account-server/CommandContext.h"
#include "tools/account-server/Reply.h"

namespace orvek::server {

// The game's configuration ("sdk_config"), the player's messages ("inbox"), support requests
// ("feedback") and the long-lived Facebook token ("fb_info").
class ServiceCommands {
 public:
  static Json clientConfig(CommandContext& context);
  static Json feedback(CommandContext& context);
  static Json inbox(CommandContext& context);
  static Json facebookInfo(CommandContext& context);
};

}  // namespace orvek::server
