#include "View/Screen/FacebookLoginViewController.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Controller/APIHandler.h"
#include "Controller/ServerAddresses.h"
#include "Data/SDKConfig.h"
#include "Data/UserData.h"
#include "Utility/EventNames.h"
#include "Utility/StringHelper.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/ui/Button.h"

namespace orvek {

namespace {

// A redirect address may carry a query of its own, so the dialog appends with "&" then.
bool endsTheRedirect(char c) {
  return c == '?' || c == '&' || c == '#';
}

void post(const char* name, platform::Value payload = {}) {
  platform::NotificationCenter::defaultCenter().post(name, std::move(payload));
}

}  // namespace

std::weak_ptr<FacebookLoginViewController> FacebookLoginViewController::weakSelf() {
  return std::static_pointer_cast<FacebookLoginViewController>(weak_from_this().lock());
}

void FacebookLoginViewController::viewDidLoad() {
  VCBase::viewDidLoad();
  if (auto web = webView()) {
    web->setDelegate(std::weak_ptr<WebViewDelegate>(weakSelf().lock()));
  }
}

void FacebookLoginViewController::viewWillAppear(bool animated) {
  VCBase::viewWillAppear(animated);
  if (!UserData::getInstance()->facebookToken().empty()) {
    closeButtonClicked(nullptr);
    return;
  }
  login();
}

void FacebookLoginViewController::didReceiveMemoryWarning() {
  VCBase::didReceiveMemoryWarning();
}

std::string FacebookLoginViewController::oauthDialogURL() {
  const auto config = SDKConfig::getInstance();
  // Each value is encoded, so a scope or an address holding "&", "#" or "?" stays one parameter.
  return ServerAddresses::facebookWebURL() + kDialogPath +
         "?scope=" + StringHelper::urlEncode(UserData::getInstance()->facebookPermission()) +
         "&client_id=" + StringHelper::urlEncode(config->clientIdFacebook()) +
         "&redirect_uri=" + StringHelper::urlEncode(config->linkRedirect());
}

void FacebookLoginViewController::login() {
  if (auto web = webView()) {
    web->loadRequest(platform::URL{oauthDialogURL()});
  }
}

FacebookLoginViewController::Redirect FacebookLoginViewController::readRedirect(
    std::string_view url, std::string_view redirect) {
  // An empty fragment adds nothing to the address, and the redirect comes back without it.
  if (redirect.ends_with('#')) {
    redirect.remove_suffix(1);
  }
  // With no redirect address configured every page would "begin with" it; none counts instead.
  if (redirect.empty() || !url.starts_with(redirect)) {
    return {};
  }
  // "https://game.example/cb" must not accept "https://game.example/cb.other.host/...". A setting
  // that itself ends in a separator ("https://game.example/cb?") is already bounded.
  if (url.size() > redirect.size() && !endsTheRedirect(redirect.back()) &&
      !endsTheRedirect(url[redirect.size()])) {
    return {};
  }
  const std::string_view beforeFragment = url.substr(0, url.find('#'));
  const std::size_t question = beforeFragment.find('?');
  if (question == std::string_view::npos) {
    return {};
  }
  // The query is form-encoded, so a code holding "/" or "+" arrives as "%2F" or "%2B"; it is
  // decoded here because the exchange encodes it again on its way to the Graph API.
  std::optional<std::string> code;
  bool error = false;
  for (auto& [key, value] :
       platform::PercentEncoding::formFields(beforeFragment.substr(question + 1))) {
    if (key == "error" || key == "error_code") {
      error = true;
    } else if (key == "code" && !code) {
      code = std::move(value);
    }
  }
  if (error) {
    return {Redirect::Kind::Error, {}};
  }
  if (code && !code->empty()) {
    return {Redirect::Kind::Code, std::move(*code)};
  }
  return {};
}

bool FacebookLoginViewController::webViewShouldStartLoadWithRequest(
    const std::shared_ptr<platform::ui::WebView>& /*webView*/, const platform::URL& request,
    platform::ui::WebViewNavigationType /*type*/) {
  Redirect redirect =
      readRedirect(request.absoluteString, SDKConfig::getInstance()->linkRedirect());
  switch (redirect.kind) {
    case Redirect::Kind::Code:
      // One sign-in per screen: a code that arrives once an exchange is under way (the redirect
      // loaded again) would log the player in a second time.
      if (!exchangeStarted_) {
        exchangeStarted_ = true;
        exchangeCode(redirect.code);
      }
      break;
    case Redirect::Kind::Error:
      platform::Log::write("FacebookLoginViewController: the dialog redirected with an error");
      closeButtonClicked(nullptr);
      break;
    case Redirect::Kind::NotRedirect:
      break;
  }
  return true;
}

void FacebookLoginViewController::exchangeCode(const std::string& code) {
  auto weak = weakSelf();
  APIHandler::getInstance()->processGetFacebookToken(
      platform::Dictionary{{"code", code}}, [weak](bool success, const platform::Value& reply) {
        if (auto self = weak.lock()) {
          self->handleGraphToken(success, reply);
        }
      });
}

void FacebookLoginViewController::handleGraphToken(bool success, const platform::Value& reply) {
  // A Graph error is an object without "access_token".
  const std::string token = success ? StringHelper::setDefaultIfNull(reply["access_token"]) : "";
  if (token.empty()) {
    platform::Log::write("FacebookLoginViewController: the code exchange gave no token");
    fail(reply);
    return;
  }
  auto weak = weakSelf();
  APIHandler::getInstance()->processGetFacebookTokenLong(
      platform::Dictionary{{"access_token", token}},
      [weak](bool replied, const platform::Value& longReply) {
        if (auto self = weak.lock()) {
          self->handleLongLivedToken(replied, longReply);
        }
      });
}

void FacebookLoginViewController::handleLongLivedToken(bool success, const platform::Value& reply) {
  // The social login and the game's callback are built from both values, so a reply missing
  // either is a failure, whatever its status says.
  const std::string longToken =
      success ? StringHelper::setDefaultIfNull(reply["long_lived_token"]) : "";
  const std::string facebookId = success ? StringHelper::setDefaultIfNull(reply["fb_id"]) : "";
  if (!success || reply["status"].integerValue() != 1 || longToken.empty() || facebookId.empty()) {
    platform::Log::write("FacebookLoginViewController: \"fb_info\" gave no long-lived token");
    fail(reply);
    return;
  }
  UserData::getInstance()->setFacebookToken(longToken);
  APIHandler::getInstance()->setFacebookToken(longToken, facebookId, reply["timeExpire"]);
  const platform::Value login = platform::Dictionary{
      {"openId", longToken}, {"fb_id", facebookId}, {"openName", ""},
      {"openEmail", ""},     {"openAvatar", ""},    {"loginType", UserData::kLoginTypeFacebook}};
  post(Request_SocialLogin, login);
  // The game hears of the Facebook login now; the server's login reply calls it again.
  post(Event_CallbackToGameLogin, login);
  closeButtonClicked(nullptr);
}

void FacebookLoginViewController::fail(const platform::Value& reply) {
  // Closed first, so that the toast shows on the screen the player returns to.
  closeButtonClicked(nullptr);
  APIHandler::getInstance()->dispatchMessage(reply);
}

void FacebookLoginViewController::closeButtonClicked(
    const std::shared_ptr<platform::ui::View>& /*sender*/) {
  // Closing may release the last owner of this screen (the launcher's popover goes on
  // "evt_ATCloseVC"); it must live to the end of this call.
  const auto keepAlive = weak_from_this().lock();
  dismissViewController(true);
  post(Event_ATCloseVC);
}

bool FacebookLoginViewController::connectOutlet(std::string_view name,
                                                const std::shared_ptr<platform::ui::View>& view) {
  if (name == "_webView") {
    webView_ = std::dynamic_pointer_cast<platform::ui::WebView>(view);
    return !webView_.expired();
  }
  if (name == "closeButton") {
    closeButton_ = std::dynamic_pointer_cast<platform::ui::Button>(view);
    return !closeButton_.expired();
  }
  return VCBase::connectOutlet(name, view);
}

platform::ui::OutletOwner::Action FacebookLoginViewController::actionNamed(
    std::string_view selector) {
  if (selector == "closeButtonClicked:") {
    return
        [this](const std::shared_ptr<platform::ui::View>& sender) { closeButtonClicked(sender); };
  }
  return VCBase::actionNamed(selector);
}

}  // namespace orvek
