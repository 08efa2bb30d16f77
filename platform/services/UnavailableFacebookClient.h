#pragma once

#include "platform/services/FacebookClient.h"

namespace platform::services {

// The Facebook client of a device without it: hooks do nothing, nobody is ever logged in, and
// a login or a Graph request ends in an error.
class UnavailableFacebookClient : public FacebookClient {
 public:
  void applicationDidFinishLaunching(const Value&, const Value&) override {}
  void activateApp() override {}
  bool openURL(const Value&, const Value&, const Value&, const Value&) override { return false; }
  std::optional<std::string> currentAccessToken() const override { return std::nullopt; }
  void logIn(std::vector<std::string> readPermissions, LoginCompletion completion) override;
  void logOut() override {}
  void graphRequest(std::string path, Value::Dictionary parameters,
                    GraphCompletion completion) override;
};

}  // namespace platform::services
