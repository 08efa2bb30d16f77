#pragma once

#include <chrono>
#include <string>

#include "tools/account-server/Account.h"
#include "tools/account-server/FormBody.h"
#include "tools/account-server/ServerState.h"

namespace orvek::server {

// One command request after the router's checks: the app is known, the signature (where the
// command is signed) holds, and the access token (where the command needs one) works.
struct CommandContext {
  ServerState& state;
  const FormBody& form;
  // "appId", or for a request without one, the app its token was issued for.
  std::string appId;
  std::string accessToken;
  // The player of `accessToken`; null for commands that need no token.
  Account* player = nullptr;
  ServerState::TimePoint now;
};

}  // namespace orvek::server
