/*
 * Answers the code exchange and the profile request from the Facebook test data in the server
 * options. accessToken checks the client id, then the secret, then the redirect address against
 * the options' app, and only then trades the code for that user's access token. me maps a token
 * back to a Facebook id through the state and looks up the matching user's name. Each refusal goes
 * through graphError, which builds a Graph-style body with HTTP 400 and its own error code.
 */
#include "tools/account-server/GraphEndpoints.h"

#include <string>

namespace orvek::server {

namespace {

// Sent unchanged as "expires_in" in every successful code exchange.
constexpr int kShortTokenLifetimeSeconds = 5183944;

GraphEndpoints::Result graphError(std::string_view message, int code) {
  return {
      Json{{"error",
            Json{{"message", std::string(message)}, {"type", "OAuthException"}, {"code", code}}}},
      400};
}

}  // namespace

GraphEndpoints::Result GraphEndpoints::accessToken(const ServerState& state,
                                                   const FormBody& query) {
  const FacebookApp& app = state.options.facebook;
  if (query.value("client_id") != app.appId) {
    return graphError("Error validating application. Invalid application ID.", 101);
  }
  if (query.value("client_secret") != app.secret) {
    return graphError("Error validating client secret.", 1);
  }
  if (query.value("redirect_uri") != app.redirectUri) {
    return graphError(
        "Error validating verification code. Please make sure your redirect_uri "
        "is identical to the one you used in the OAuth dialog request",
        100);
  }
  const GraphUser* user = state.graphUserByCode(query.value("code"));
  if (user == nullptr) {
    return graphError("Invalid verification code format.", 100);
  }
  return {Json{{"access_token", user->accessToken},
               {"token_type", "bearer"},
               {"expires_in", kShortTokenLifetimeSeconds}}};
}

GraphEndpoints::Result GraphEndpoints::me(const ServerState& state, const FormBody& query) {
  const std::optional<std::string> facebookId = state.facebookIdOf(query.value("access_token"));
  if (!facebookId.has_value()) {
    return graphError("Invalid OAuth access token.", 190);
  }
  // A token whose id matches no listed user still gets an answer, with an empty name.
  std::string name;
  for (const GraphUser& user : state.options.facebook.users) {
    if (user.facebookId == *facebookId) {
      name = user.name;
      break;
    }
  }
  return {Json{{"id", *facebookId}, {"name", name}}};
}

}  // namespace orvek::server
