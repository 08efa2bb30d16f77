#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/services/FacebookLoginResult.h"
#include "platform/services/ServiceError.h"

namespace platform::services {

// The Facebook login client: the app's lifecycle hooks, the login and the Graph requests.
//
// Values the host hands over (the application, its launch options, a URL, the source
// application, an annotation) pass through as they came: nil stays nil. Completions run on the
// main queue, never inside the call that started them. The access token is a secret: no
// implementation logs it.
class FacebookClient {
 public:
  using LoginCompletion = std::function<void(const FacebookLoginResult& result)>;
  // A dictionary on success; nil and an error otherwise.
  using GraphCompletion =
      std::function<void(const Value& result, const std::optional<ServiceError>& error)>;

  virtual ~FacebookClient() = default;

  virtual void applicationDidFinishLaunching(const Value& application,
                                             const Value& launchOptions) = 0;
  // The app became active (the client reports the activation).
  virtual void activateApp() = 0;
  // True when the URL was the client's own (the end of a login in a browser).
  virtual bool openURL(const Value& application, const Value& url, const Value& sourceApplication,
                       const Value& annotation) = 0;

  // The token of the logged-in player; nothing when nobody is logged in.
  virtual std::optional<std::string> currentAccessToken() const = 0;

  // A login asking for these read permissions. A successful one makes its token current.
  virtual void logIn(std::vector<std::string> readPermissions, LoginCompletion completion) = 0;
  // Forgets the current token.
  virtual void logOut() = 0;

  // A Graph request for `path` ("me") with its parameters, as the current token.
  virtual void graphRequest(std::string path, Value::Dictionary parameters,
                            GraphCompletion completion) = 0;
};

}  // namespace platform::services
