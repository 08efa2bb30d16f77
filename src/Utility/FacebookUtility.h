#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"

namespace platform::ui {
class Image;
class View;
}  // namespace platform::ui

namespace orvek {

// Drives the Facebook login client for the kit: forwards the host app's lifecycle events to it,
// runs a login and the "me" request, and reports one status with the player's identity.
//
// Made on first use, which in the kit is the first Facebook-client login, Facebook sign-out or
// token expiry: host events posted before that never reach it. It keeps no state; the client it
// drives is whatever platform::services::Services::facebookClient() is at each call.
class FacebookUtility : public std::enable_shared_from_this<FacebookUtility> {
 public:
  static constexpr std::int64_t kStatusSuccess = 0;
  static constexpr std::int64_t kStatusError = 1;
  static constexpr std::int64_t kStatusCancelled = 2;

  // The permissions a login asks for, in this order.
  static constexpr const char* kReadPermissions[] = {"public_profile", "email",
                                                     "business_management"};
  // What the "me" request asks the Graph API for.
  static constexpr const char* kMeFields = "picture.type(normal),id,name,email,token_for_business";

  // status 0 with the identity {"id", "name", "email", "url", "accessToken"} (all text, "" where
  // the client gave nothing); 1 (an error) or 2 (the player cancelled) with nothing.
  using Completion =
      std::function<void(std::int64_t status, const std::optional<platform::Dictionary>& result)>;

  // The single instance; making it registers the four host-event handlers.
  static std::shared_ptr<FacebookUtility> getInstance();

  // Host events. A payload's missing keys and null placeholders reach the client as absent.
  void handleAppDidFinishLaunching(const platform::Notification& notification);
  void handleAppDidBecomeActive(const platform::Notification& notification);
  void handleAppOpenUrl(const platform::Notification& notification);
  void handleAppOpenUrlEx(const platform::Notification& notification);

  // True when the client holds a current access token.
  bool isLogin() const;
  // With a current token straight to the "me" request; otherwise a login first.
  void loginWithCompletion(Completion completion);
  void requestUserInfoWithCompletion(Completion completion);
  // The client forgets its token.
  void logOut();
  // Picture sharing goes through the platform's share sheet; this stays for games that call it.
  void shareWithImage(const std::shared_ptr<platform::ui::Image>& image,
                      const std::shared_ptr<platform::ui::View>& fromView);

 private:
  void registerObservers();
};

}  // namespace orvek
