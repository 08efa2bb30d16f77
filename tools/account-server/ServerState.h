#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/account-server/AccountDirectory.h"
#include "tools/account-server/AccountServerOptions.h"
#include "tools/account-server/ServerRecords.h"
#include "tools/account-server/TokenRegistry.h"
#include "tools/account-server/TradeLedger.h"

namespace orvek::server {

// Everything the server remembers. Request threads and test hooks take `mutex` for the whole
// of each request or look, so a command sees and leaves a consistent state.
struct ServerState {
  using TimePoint = std::chrono::system_clock::time_point;

  struct FacebookGrant {
    std::string facebookId;
    TimePoint expiresAt;
  };

  explicit ServerState(AccountServerOptions serverOptions);

  TimePoint now() const;
  std::optional<std::string> appKey(std::string_view appId) const;
  const StorePackage* package(std::string_view productId) const;
  const GraphUser* graphUserByCode(std::string_view code) const;
  const GraphUser* graphUserByToken(std::string_view accessToken) const;
  // The Facebook user a short-lived or long-lived token stands for, or nothing.
  std::optional<std::string> facebookIdOf(std::string_view token) const;
  // `configured`, or when it is empty the address of `path` on this server.
  std::string urlOr(const std::string& configured, std::string_view path) const;

  const AccountServerOptions options;
  mutable std::mutex mutex;

  AccountDirectory accounts;
  TokenRegistry tokens;
  TradeLedger trades;
  // Account id -> messages for that player alone.
  std::map<std::string, std::vector<InboxMessage>, std::less<>> messages;
  std::vector<SupportRequest> supportRequests;
  std::vector<OutboxEntry> outbox;
  // Account id -> the code sent to verify its phone.
  std::map<std::string, std::string, std::less<>> phoneCodes;
  // Phone number -> the recovery code sent to it.
  std::map<std::string, std::string, std::less<>> recoveryCodes;
  // Long-lived token -> its Facebook user.
  std::map<std::string, FacebookGrant, std::less<>> facebookTokens;
  std::vector<ReceivedRequest> received;
  // "http://127.0.0.1:port" once listening; where the served pictures and pages live.
  std::string origin;
};

}  // namespace orvek::server
