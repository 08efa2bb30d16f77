/*
 * Test Facebook client. Each lifecycle call, URL, login and Graph request is recorded in its own
 * list or counter, and its answers come from the script setters. Logins and Graph requests answer
 * on the main run loop, using the script as it stood when the call was made, so a later setter
 * does not change an answer already posted. Out of the box both answer with an unavailable error,
 * and openURL says false. The client must be owned by a shared_ptr: logIn posts with
 * weak_from_this, which is empty otherwise, so the login would never answer.
 */
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/FacebookClient.h"

namespace platform::services {

// A Facebook client for tests: it answers logins and Graph requests as scripted (by default
// with an error, like a device without the client) and records every call.
class FakeFacebookClient : public FacebookClient,
                           public std::enable_shared_from_this<FakeFacebookClient> {
 public:
  struct LaunchCall {
    Value application;
    Value launchOptions;
  };
  struct OpenURLCall {
    Value application;
    Value url;
    Value sourceApplication;
    Value annotation;
  };
  struct GraphCall {
    std::string path;
    Value::Dictionary parameters;
  };

  // FacebookClient
  void applicationDidFinishLaunching(const Value& application,
                                     const Value& launchOptions) override {
    launches_.push_back({application, launchOptions});
  }
  void activateApp() override { ++activations_; }
  bool openURL(const Value& application, const Value& url, const Value& sourceApplication,
               const Value& annotation) override {
    openedURLs_.push_back({application, url, sourceApplication, annotation});
    // Returns the scripted answer, which is false unless setOpenURLResult changed it; the call is
    // recorded either way.
    return openURLResult_;
  }
  std::optional<std::string> currentAccessToken() const override { return accessToken_; }
  void logIn(std::vector<std::string> readPermissions, LoginCompletion completion) override;
  void logOut() override {
    ++logOuts_;
    // Logging out drops the token at once, unlike a login, which sets it only when its answer
    // runs.
    accessToken_.reset();
  }
  void graphRequest(std::string path, Value::Dictionary parameters,
                    GraphCompletion completion) override;

  // Script.
  void setAccessToken(std::optional<std::string> token) { accessToken_ = std::move(token); }
  // The outcome of every later login; a success also makes its token current.
  void setLoginResult(FacebookLoginResult result) { loginResult_ = std::move(result); }
  // Clears any scripted error, so later Graph requests succeed with this value.
  void setGraphResult(Value result) {
    graphResult_ = std::move(result);
    graphError_.reset();
  }
  // Resets the result to a default Value, so a failed request hands back that value with the
  // error.
  void setGraphError(ServiceError error) {
    graphResult_ = Value();
    graphError_ = std::move(error);
  }
  void setOpenURLResult(bool handled) { openURLResult_ = handled; }

  // Record.
  const std::vector<LaunchCall>& launches() const { return launches_; }
  std::size_t activations() const { return activations_; }
  const std::vector<OpenURLCall>& openedURLs() const { return openedURLs_; }
  // The read permissions of each login, in order.
  const std::vector<std::vector<std::string>>& logins() const { return logins_; }
  std::size_t logOuts() const { return logOuts_; }
  const std::vector<GraphCall>& graphRequests() const { return graphRequests_; }

 private:
  std::optional<std::string> accessToken_;
  // Until setLoginResult scripts something else, every login fails as unavailable.
  FacebookLoginResult loginResult_ =
      FacebookLoginResult::failed(ServiceError::unavailable("Facebook login"));
  Value graphResult_;
  // Graph requests fail the same way until setGraphResult clears this error.
  std::optional<ServiceError> graphError_ = ServiceError::unavailable("Facebook login");
  bool openURLResult_ = false;

  std::vector<LaunchCall> launches_;
  std::size_t activations_ = 0;
  std::vector<OpenURLCall> openedURLs_;
  std::vector<std::vector<std::string>> logins_;
  std::size_t logOuts_ = 0;
  std::vector<GraphCall> graphRequests_;
};

}  // namespace platform::services
