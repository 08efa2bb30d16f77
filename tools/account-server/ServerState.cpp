/*
 * Builds the server's starting state and answers lookups over its options. The constructor turns
 * each seed account into a directory account with a hashed password and a settled user name. The
 * other methods search the options or the Facebook token map and take no lock themselves, so
 * callers must already hold mutex.
 */
#include "tools/account-server/ServerState.h"

namespace orvek::server {

ServerState::ServerState(AccountServerOptions serverOptions) : options(std::move(serverOptions)) {
  for (const SeedAccount& seed : options.accounts) {
    Account& account = accounts.create(seed.userName);
    account.userNameSettled = true;
    account.password = PasswordHash::make(seed.password);
    account.coins = seed.coins;
    account.email = seed.email;
    account.phone = seed.phone;
    account.emailVerified = seed.emailVerified;
    account.phoneVerified = seed.phoneVerified;
  }
}

ServerState::TimePoint ServerState::now() const {
  // A configured clock replaces the system clock, so token and grant expiry can be driven by a
  // test.
  return options.clock ? options.clock() : std::chrono::system_clock::now();
}

std::optional<std::string> ServerState::appKey(std::string_view appId) const {
  const auto found = options.apps.find(std::string(appId));
  if (found == options.apps.end()) {
    return std::nullopt;
  }
  return found->second;
}

const StorePackage* ServerState::package(std::string_view productId) const {
  for (const StorePackage& candidate : options.packages) {
    if (candidate.productId == productId) {
      return &candidate;
    }
  }
  return nullptr;
}

const GraphUser* ServerState::graphUserByCode(std::string_view code) const {
  for (const GraphUser& user : options.facebook.users) {
    // An empty code never matches, so a Graph user whose code is empty cannot be reached by
    // sending an empty one; tokens are handled the same way below.
    if (!code.empty() && user.code == code) {
      return &user;
    }
  }
  return nullptr;
}

const GraphUser* ServerState::graphUserByToken(std::string_view accessToken) const {
  for (const GraphUser& user : options.facebook.users) {
    if (!accessToken.empty() && user.accessToken == accessToken) {
      return &user;
    }
  }
  return nullptr;
}

std::optional<std::string> ServerState::facebookIdOf(std::string_view token) const {
  if (const GraphUser* user = graphUserByToken(token)) {
    return user->facebookId;
  }
  const auto found = facebookTokens.find(token);
  // Graph users' tokens do not expire here, but a long-lived grant counts only while expiresAt is
  // after now(); a grant whose expiry equals now is already refused.
  if (found != facebookTokens.end() && found->second.expiresAt > now()) {
    return found->second.facebookId;
  }
  return std::nullopt;
}

std::string ServerState::urlOr(const std::string& configured, std::string_view path) const {
  return configured.empty() ? origin + std::string(path) : configured;
}

}  // namespace orvek::server
