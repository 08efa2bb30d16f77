#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/services/GoogleSignInClient.h"

namespace platform::services {

// A Google sign-in client for tests. A sign-in asks the presentation delegate to present the
// scripted screen (nullptr unless set), then, at once or when the test calls
// completeSignIn(), to dismiss it, and reports the scripted user or error (by default an
// error, like a device without the client). It records what it was asked.
class FakeGoogleSignInClient : public GoogleSignInClient {
 public:
  struct URLCall {
    Value url;
    Value sourceApplication;
    Value annotation;
  };

  // GoogleSignInClient
  bool handleURL(const Value& url, const Value& sourceApplication,
                 const Value& annotation) override {
    handledURLs_.push_back({url, sourceApplication, annotation});
    return handleURLResult_;
  }
  void signIn() override;
  void disconnect() override;
  std::shared_ptr<const GoogleUser> currentUser() const override { return currentUser_; }

  // Script.
  void setSignInUser(std::shared_ptr<const GoogleUser> user) {
    signInUser_ = std::move(user);
    signInError_.reset();
  }
  void setSignInError(ServiceError error) {
    signInUser_.reset();
    signInError_ = std::move(error);
  }
  void setCurrentUser(std::shared_ptr<const GoogleUser> user) { currentUser_ = std::move(user); }
  void setDisconnectError(std::optional<ServiceError> error) {
    disconnectError_ = std::move(error);
  }
  void setHandleURLResult(bool handled) { handleURLResult_ = handled; }
  void setSignInViewController(std::shared_ptr<ui::ViewController> viewController) {
    signInViewController_ = std::move(viewController);
  }
  // With false, a sign-in stays on its screen until completeSignIn().
  void setCompletesSignInAtOnce(bool atOnce) { completesAtOnce_ = atOnce; }
  // Ends the sign-in on screen: dismiss, then the report (on the main queue).
  void completeSignIn();

  // Record.
  std::size_t signIns() const { return signIns_; }
  std::size_t disconnects() const { return disconnects_; }
  const std::vector<URLCall>& handledURLs() const { return handledURLs_; }

 private:
  void finishSignIn();

  std::shared_ptr<const GoogleUser> signInUser_;
  std::optional<ServiceError> signInError_ = ServiceError::unavailable("Google sign-in");
  std::shared_ptr<const GoogleUser> currentUser_;
  std::optional<ServiceError> disconnectError_;
  bool handleURLResult_ = false;
  std::shared_ptr<ui::ViewController> signInViewController_;
  bool completesAtOnce_ = true;

  std::size_t signIns_ = 0;
  std::size_t disconnects_ = 0;
  std::vector<URLCall> handledURLs_;
};

}  // namespace platform::services
