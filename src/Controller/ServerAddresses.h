#pragma once

#include <string>

#include "platform/foundation/Value.h"

namespace orvek {

// The addresses the kit talks to. Each is a compiled default that the game's OrvekConfig.plist may
// override with an optional string key: "ServerURL" and "ServerURLDebug" (the account server's
// production and debug base URLs, whose path ends in "/v1/user"), "GraphURL" (the Graph API's base
// address) and "FacebookWebURL" (where the Facebook sign-in dialog is served).
class ServerAddresses {
 public:
  static std::string serverURL();
  static std::string serverURLDebug();
  static std::string graphURL();
  static std::string facebookWebURL();

  // Takes the optional keys of a configuration dictionary; an empty or non-text value keeps the
  // default. Called by the facade's set-up with the contents of OrvekConfig.plist.
  static void applyConfiguration(const platform::Value& config);
  // Back to the compiled defaults (tests).
  static void reset();
};

}  // namespace orvek
