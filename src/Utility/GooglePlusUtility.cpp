/*
 * Connects the platform's Google sign-in client to the host app's events and to the kit's login
 * and logout calls. getInstance builds the single instance, and attach fetches the client, makes
 * this object its sign-in and presentation delegate, and registers handlers for launch and for
 * both URL-opening events. Those handlers pass the parsed URL on to the client.
 * loginWithCompletion keeps the completion and starts sign-in. The client answers through
 * didSignIn, which turns the user into an id, name, email and url dictionary, or reports an error
 * status. present and dismiss show the client's screens over the key window's top-most controller.
 */
#include "Utility/GooglePlusUtility.h"

#include <utility>

#include "Utility/EventNames.h"
#include "Utility/HostEvents.h"
#include "Utility/SingleInstance.h"
#include "platform/services/Services.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace orvek {

namespace {

using platform::Dictionary;
using platform::Notification;
using platform::services::GoogleSignInClient;
using platform::services::GoogleUser;
using platform::services::ServiceError;

// Without a key window this is nullptr, and present then shows nothing.
std::shared_ptr<platform::ui::ViewController> topMostController() {
  const auto window = platform::ui::Application::shared().keyWindow();
  return window ? window->topPresentedViewController() : nullptr;
}

// The sign-in client takes no application object.
void handleURL(GoogleSignInClient& client, const std::optional<HostEvents::OpenedURL>& opened) {
  // An event without a payload never reaches the client; missing keys reach it as nil.
  if (opened) {
    client.handleURL(opened->url, opened->sourceApplication, opened->annotation);
  }
}

// "url" is the picture at the given size in pixels, or "" when the user has none.
Dictionary identityFrom(const GoogleUser& user, unsigned pictureDimension) {
  const auto picture = user.imageURL(pictureDimension);
  return Dictionary{
      {"id", user.userID()},
      {"name", user.name()},
      {"email", user.email()},
      {"url", picture ? picture->absoluteString : std::string()},
  };
}

}  // namespace

std::shared_ptr<GooglePlusUtility> GooglePlusUtility::getInstance() {
  // attach runs inside the maker, so it runs once. It uses shared_from_this and weak_from_this,
  // which need the instance to be held by the shared_ptr first, so it cannot move into the
  // constructor.
  return SingleInstance<GooglePlusUtility>::get([] {
    auto instance = std::make_shared<GooglePlusUtility>();
    instance->attach();
    return instance;
  });
}

void GooglePlusUtility::setClientID(const std::string& clientID) {
  // Kept here as well, so clientID() answers without asking the client.
  clientID_ = clientID;
  client_->setClientID(clientID);
}

void GooglePlusUtility::handleAppDidFinishLaunching(const Notification& /*notification*/) {
  // The sign-in client needs nothing at launch; the handler is here so that all the adapters
  // hear the same host events.
}

void GooglePlusUtility::handleAppOpenUrl(const Notification& notification) {
  handleURL(*client_, HostEvents::openedURL(notification));
}

void GooglePlusUtility::handleAppOpenUrlEx(const Notification& notification) {
  handleURL(*client_, HostEvents::openedURLWithOptions(notification));
}

void GooglePlusUtility::loginWithCompletion(Completion completion) {
  loginCompletion_ = std::move(completion);
  client_->signIn();
}

void GooglePlusUtility::logOut() {
  client_->disconnect();
}

void GooglePlusUtility::didSignIn(GoogleSignInClient& /*client*/,
                                  const std::shared_ptr<const GoogleUser>& user,
                                  const std::optional<ServiceError>& error) {
  // A report that arrives while no completion is kept is dropped.
  if (!loginCompletion_) {
    return;
  }
  // Copied: the completion may start another login, which replaces the kept one.
  const Completion completion = loginCompletion_;
  // An error wins even when a user came with it; a missing user also counts as failure.
  if (error || !user) {
    completion(kStatusError, std::nullopt);
    return;
  }
  completion(kStatusSuccess, identityFrom(*user, kPictureDimension));
}

void GooglePlusUtility::present(
    GoogleSignInClient& /*client*/,
    const std::shared_ptr<platform::ui::ViewController>& viewController) {
  if (!viewController) {
    return;
  }
  if (auto top = topMostController()) {
    top->presentViewController(viewController, true);
  }
}

void GooglePlusUtility::dismiss(
    GoogleSignInClient& /*client*/,
    const std::shared_ptr<platform::ui::ViewController>& viewController) {
  if (viewController) {
    viewController->dismissViewController(true);
  }
}

void GooglePlusUtility::attach() {
  client_ = platform::services::Services::googleSignInClient();
  // Both delegates get a weak_ptr, so the client does not keep this object alive.
  client_->setDelegate(weak_from_this());
  client_->setPresentationDelegate(weak_from_this());
  // Each handler runs only while this instance is alive, because the bus follows it weakly.
  HostEvents::observe(
      shared_from_this(),
      {
          {Event_AppDidFinishLaunching, &GooglePlusUtility::handleAppDidFinishLaunching},
          {Event_AppOpenUrl, &GooglePlusUtility::handleAppOpenUrl},
          {Event_AppOpenUrlEx, &GooglePlusUtility::handleAppOpenUrlEx},
      });
}

}  // namespace orvek
