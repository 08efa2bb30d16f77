/*
 * Adapts the Facebook client to the kit. A single instance forwards the host's launch, activation
 * and URL-open events to the client. A login goes straight to the Graph "me" request or through a
 * permission login first. Every outcome reaches the caller's completion through report, and a
 * successful "me" reply becomes an identity dictionary. The client is fetched from the platform
 * services on each call, so the adapter itself holds no state.
 */
#include "Utility/FacebookUtility.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Controller/ServerAddresses.h"
#include "Utility/EventNames.h"
#include "Utility/HostEvents.h"
#include "Utility/SingleInstance.h"
#include "Utility/StringHelper.h"
#include "platform/services/Services.h"

namespace orvek {

namespace {

using platform::Dictionary;
using platform::Notification;
using platform::Value;
using platform::services::FacebookClient;
using platform::services::FacebookLoginResult;
using platform::services::ServiceError;

std::shared_ptr<FacebookClient> client() {
  return platform::services::Services::facebookClient();
}

// An event whose payload yields no opened URL is dropped without calling the client.
void open(const std::optional<HostEvents::OpenedURL>& opened) {
  if (opened) {
    client()->openURL(opened->application, opened->url, opened->sourceApplication,
                      opened->annotation);
  }
}

Dictionary identityFrom(const Value& me, const FacebookClient& facebook) {
  // The id is read once and used both as the "id" field and inside the picture URL, so the two
  // always agree.
  const std::string id = StringHelper::setDefaultIfNull(me["id"]);
  return Dictionary{
      {"id", id},
      {"name", StringHelper::setDefaultIfNull(me["name"])},
      {"email", StringHelper::setDefaultIfNull(me["email"])},
      {"url", ServerAddresses::graphURL() + "/" + id + "/picture"},
      // Read now, not at login: the token in force when the identity goes to the server.
      {"accessToken", facebook.currentAccessToken().value_or("")},
  };
}

void report(const FacebookUtility::Completion& completion, std::int64_t status,
            std::optional<Dictionary> result = std::nullopt) {
  // A caller may pass an empty completion. The status is then dropped, because calling an empty
  // std::function would throw std::bad_function_call.
  if (completion) {
    completion(status, result);
  }
}

// The Graph "me" request. It needs nothing of the adapter, so a login that ends after the
// adapter is gone still reports.
void requestMe(FacebookUtility::Completion completion) {
  client()->graphRequest("me", Dictionary{{"fields", FacebookUtility::kMeFields}},
                         [completion = std::move(completion)](
                             const Value& me, const std::optional<ServiceError>& error) {
                           // Any error skips the identity entirely: the completion gets status 1
                           // with no dictionary.
                           if (error) {
                             report(completion, FacebookUtility::kStatusError);
                             return;
                           }
                           // The client is looked up again here, when the reply arrives, rather
                           // than captured when the request was sent.
                           report(completion, FacebookUtility::kStatusSuccess,
                                  identityFrom(me, *client()));
                         });
}

}  // namespace

std::shared_ptr<FacebookUtility> FacebookUtility::getInstance() {
  return SingleInstance<FacebookUtility>::get([] {
    auto instance = std::make_shared<FacebookUtility>();
    instance->registerObservers();
    return instance;
  });
}

void FacebookUtility::handleAppDidFinishLaunching(const Notification& notification) {
  const Value& payload = notification.userInfo;
  // Without a payload there is nothing to hand the client, so the launch is not forwarded at all.
  if (payload.isAbsent()) {
    return;
  }
  client()->applicationDidFinishLaunching(HostEvents::absentAsNil(payload["application"]),
                                          HostEvents::absentAsNil(payload["options"]));
}

void FacebookUtility::handleAppDidBecomeActive(const Notification& /*notification*/) {
  client()->activateApp();
}

void FacebookUtility::handleAppOpenUrl(const Notification& notification) {
  open(HostEvents::openedURL(notification));
}

void FacebookUtility::handleAppOpenUrlEx(const Notification& notification) {
  open(HostEvents::openedURLWithOptions(notification));
}

bool FacebookUtility::isLogin() const {
  return client()->currentAccessToken().has_value();
}

void FacebookUtility::loginWithCompletion(Completion completion) {
  // A current token skips the login dialog, and the identity then carries that same token.
  if (isLogin()) {
    requestMe(std::move(completion));
    return;
  }
  std::vector<std::string> permissions(std::begin(kReadPermissions), std::end(kReadPermissions));
  client()->logIn(std::move(permissions),
                  [completion = std::move(completion)](const FacebookLoginResult& result) mutable {
                    if (result.error()) {
                      report(completion, kStatusError);
                    } else if (result.isCancelled()) {
                      report(completion, kStatusCancelled);
                    } else {
                      requestMe(std::move(completion));
                    }
                  });
}

void FacebookUtility::requestUserInfoWithCompletion(Completion completion) {
  requestMe(std::move(completion));
}

void FacebookUtility::logOut() {
  client()->logOut();
}

void FacebookUtility::shareWithImage(const std::shared_ptr<platform::ui::Image>& /*image*/,
                                     const std::shared_ptr<platform::ui::View>& /*fromView*/) {}

void FacebookUtility::registerObservers() {
  // shared_from_this requires a shared_ptr to own the instance already, which getInstance ensures
  // before calling this.
  HostEvents::observe(
      shared_from_this(),
      {
          {Event_AppDidFinishLaunching, &FacebookUtility::handleAppDidFinishLaunching},
          {Event_AppDidBecomeActive, &FacebookUtility::handleAppDidBecomeActive},
          {Event_AppOpenUrl, &FacebookUtility::handleAppOpenUrl},
          {Event_AppOpenUrlEx, &FacebookUtility::handleAppOpenUrlEx},
      });
}

}  // namespace orvek
