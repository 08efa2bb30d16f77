#pragma once

#include <optional>
#include <string>

#include "platform/services/ServiceError.h"

namespace platform::services {

// How a Facebook login ended: an error, a cancel by the player, or a token.
class FacebookLoginResult {
 public:
  static FacebookLoginResult failed(ServiceError error) {
    FacebookLoginResult result;
    result.error_ = std::move(error);
    return result;
  }
  static FacebookLoginResult cancelled() {
    FacebookLoginResult result;
    result.cancelled_ = true;
    return result;
  }
  static FacebookLoginResult succeeded(std::string accessToken) {
    FacebookLoginResult result;
    result.token_ = std::move(accessToken);
    return result;
  }

  const std::optional<ServiceError>& error() const { return error_; }
  bool isCancelled() const { return cancelled_; }
  // The access token of a successful login.
  const std::optional<std::string>& token() const { return token_; }

 private:
  FacebookLoginResult() = default;

  std::optional<ServiceError> error_;
  bool cancelled_ = false;
  std::optional<std::string> token_;
};

}  // namespace platform::services
