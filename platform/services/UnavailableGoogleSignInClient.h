#pragma once

#include "platform/services/GoogleSignInClient.h"

namespace platform::services {

// The Google sign-in client of a device without it: no URL is its own, nobody is signed in,
// and a sign-in or a disconnect is reported as an error.
class UnavailableGoogleSignInClient : public GoogleSignInClient {
 public:
  bool handleURL(const Value&, const Value&, const Value&) override { return false; }
  void signIn() override;
  void disconnect() override;
  std::shared_ptr<const GoogleUser> currentUser() const override { return nullptr; }
};

}  // namespace platform::services
