#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/services/GoogleSignInClient.h"
#include "platform/services/GoogleSignInDelegate.h"
#include "platform/services/GoogleSignInPresentationDelegate.h"

namespace orvek {

// Drives the Google sign-in client for the kit: gives it the client id, forwards the URLs the
// host app is asked to open, runs the interactive sign-in (showing its screens over whatever is on
// top) and reports one status with the player's identity.
//
// Made at the facade's set-up, so it hears every URL opening from then on. It stays the delegate
// of the client that was installed when it was made.
class GooglePlusUtility : public platform::services::GoogleSignInDelegate,
                          public platform::services::GoogleSignInPresentationDelegate,
                          public std::enable_shared_from_this<GooglePlusUtility> {
 public:
  static constexpr std::int64_t kStatusSuccess = 0;
  // The client reports a sign-in the player cancelled as an error too.
  static constexpr std::int64_t kStatusError = 1;
  // The profile picture's size in the identity's "url".
  static constexpr unsigned kPictureDimension = 200;

  // status 0 with the identity {"id", "name", "email", "url"} (all text, "" where the profile has
  // none); 1 with nothing.
  using Completion =
      std::function<void(std::int64_t status, const std::optional<platform::Dictionary>& result)>;

  // The single instance; making it registers the three host-event handlers and makes it the
  // client's delegate and presentation delegate.
  static std::shared_ptr<GooglePlusUtility> getInstance();

  const std::string& clientID() const { return clientID_; }
  void setClientID(const std::string& clientID);

  // Host events. A payload's missing keys and null placeholders reach the client as absent.
  void handleAppDidFinishLaunching(const platform::Notification& notification);
  void handleAppOpenUrl(const platform::Notification& notification);
  void handleAppOpenUrlEx(const platform::Notification& notification);

  // Keeps the completion (replacing an earlier one) and starts the interactive sign-in. The
  // completion stays for later reports until the next login replaces it.
  void loginWithCompletion(Completion completion);
  // Revokes the grant and signs the player out.
  void logOut();

  // GoogleSignInDelegate
  void didSignIn(platform::services::GoogleSignInClient& client,
                 const std::shared_ptr<const platform::services::GoogleUser>& user,
                 const std::optional<platform::services::ServiceError>& error) override;

  // GoogleSignInPresentationDelegate: the client's screens go over the top-most screen.
  void present(platform::services::GoogleSignInClient& client,
               const std::shared_ptr<platform::ui::ViewController>& viewController) override;
  void dismiss(platform::services::GoogleSignInClient& client,
               const std::shared_ptr<platform::ui::ViewController>& viewController) override;

 private:
  void attach();

  std::shared_ptr<platform::services::GoogleSignInClient> client_;
  std::string clientID_;
  Completion loginCompletion_;
};

}  // namespace orvek
