/*
 * Keeps each issued token in a map keyed by its text. expire and expireAllOf end a grant by
 * setting its expiry to TimePoint::min, which find always treats as past. revoke removes the entry
 * outright, so an ended grant stays in the map until it is revoked.
 */
#include "tools/account-server/TokenRegistry.h"

#include "tools/account-server/RandomText.h"

namespace orvek::server {

std::string TokenRegistry::issue(std::string accountId, std::string appId, TimePoint expiresAt) {
  std::string token = RandomText::hex(24);
  // Assignment replaces any grant already stored under the same token.
  grants_[token] = Grant{std::move(accountId), std::move(appId), expiresAt};
  return token;
}

const TokenRegistry::Grant* TokenRegistry::find(std::string_view token, TimePoint now) const {
  const auto found = grants_.find(token);
  if (found == grants_.end() || found->second.expiresAt <= now) {
    return nullptr;
  }
  return &found->second;
}

bool TokenRegistry::expire(std::string_view token) {
  const auto found = grants_.find(token);
  if (found == grants_.end()) {
    return false;
  }
  found->second.expiresAt = TimePoint::min();
  return true;
}

std::size_t TokenRegistry::expireAllOf(std::string_view accountId) {
  std::size_t count = 0;
  for (auto& [token, grant] : grants_) {
    // Grants already set to min are skipped, so a second call for the same account returns 0.
    if (grant.accountId == accountId && grant.expiresAt != TimePoint::min()) {
      grant.expiresAt = TimePoint::min();
      ++count;
    }
  }
  return count;
}

void TokenRegistry::revoke(std::string_view token) {
  const auto found = grants_.find(token);
  if (found != grants_.end()) {
    grants_.erase(found);
  }
}

}  // namespace orvek::server
