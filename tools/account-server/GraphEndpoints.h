#pragma once

#include "tools/account-server/FormBody.h"
#include "tools/account-server/Reply.h"
#include "tools/account-server/ServerState.h"

namespace orvek::server {

// The two Graph requests of the Facebook web sign-in, answered from the test data of the
// options: the code exchange ("/v2.8/oauth/access_token") and the profile ("/me"). Errors come
// back as Graph errors do: HTTP 400 with {"error": {"message", "type", "code"}}.
class GraphEndpoints {
 public:
  struct Result {
    Json body;
    int httpStatus = 200;
  };

  // The caller holds the state's lock.
  static Result accessToken(const ServerState& state, const FormBody& query);
  static Result me(const ServerState& state, const FormBody& query);
};

}  // namespace orvek::server
