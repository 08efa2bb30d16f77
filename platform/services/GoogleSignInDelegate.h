#pragma once

#include <memory>
#include <optional>

#include "platform/services/GoogleUser.h"
#include "platform/services/ServiceError.h"

namespace platform::services {

class GoogleSignInClient;

// Hears how a sign-in or a disconnect ended, on the main queue.
class GoogleSignInDelegate {
 public:
  virtual ~GoogleSignInDelegate() = default;

  // A user, or an error (a sign-in the player cancelled is an error too).
  virtual void didSignIn(GoogleSignInClient& client, const std::shared_ptr<const GoogleUser>& user,
                         const std::optional<ServiceError>& error) = 0;
  virtual void didDisconnect(GoogleSignInClient& /*client*/,
                             const std::shared_ptr<const GoogleUser>& /*user*/,
                             const std::optional<ServiceError>& /*error*/) {}
};

}  // namespace platform::services
