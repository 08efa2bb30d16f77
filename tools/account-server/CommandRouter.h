#pragma once

#include <string_view>

#include "tools/account-server/FormBody.h"
#include "tools/account-server/Reply.h"
#include "tools/account-server/ServerState.h"

namespace orvek::server {

// Every command at "/v1/user/<command>". Before a command runs, the router checks what the
// protocol fixes for it: the app of "appId", the signature of a signed command, and the access
// token of a command that acts for a player.
class CommandRouter {
 public:
  struct Result {
    Json reply;
    int httpStatus = 200;
  };

  // The caller holds the state's lock.
  static Result handle(ServerState& state, std::string_view command, const FormBody& form);
  // The HTTP 413 refusal of a request to `command` whose body passed the server's limit.
  static Result refuseOversizedBody(std::string_view command);
};

}  // namespace orvek::server
