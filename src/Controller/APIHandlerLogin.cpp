// APIHandler: registration, the logins, the token check and logout.
#include <utility>

#include "Controller/APIHandler.h"
#include "Data/SDKConfig.h"
#include "Data/UserData.h"
#include "Orvek.h"
#include "Utility/EventNames.h"
#include "Utility/GooglePlusUtility.h"
#include "Utility/StringHelper.h"
#include "platform/foundation/HTTPCookieStorage.h"

namespace orvek {

namespace {

// Every event in this file goes through the default notification center; an event with nothing to
// carry gets an empty Value as its payload.
void post(const char* name, platform::Value payload = {}) {
  platform::NotificationCenter::defaultCenter().post(name, std::move(payload));
}

// The payload of a request event, or nullptr when it came without one (the handler then sends
// nothing).
const platform::Value* payloadOf(const platform::Notification& notification) {
  return notification.userInfo.isDictionary() ? &notification.userInfo : nullptr;
}

}  // namespace

// Builds a register request from the event's dictionary and sends it. The reply is handled as a
// login, so a successful registration signs the player in through handleLogin with the loginType
// that was sent.
void APIHandler::processRegister(const platform::Notification& notification) {
  const platform::Value* payload = payloadOf(notification);
  if (!payload) {
    return;
  }
  const platform::Value& p = *payload;
  // Kept as a 64-bit integer for handleLogin and UserData, while the request itself carries
  // intValue of the same field.
  const std::int64_t loginType = p["loginType"].integerValue();
  APIObject request = makeRequest("register");
  request.addParam("loginType", p["loginType"].intValue());
  // Only the encoded password goes to the server; the reply handler remembers the plain text
  // captured below.
  request.addParam("password", StringHelper::base64Encode(textOf(p["password"])));
  request.addParam("loginName", textOf(p["loginName"]));
  // The captcha is always empty and deviceOs is fixed at 1 in every request in this file that
  // sends it.
  request.addParam("captcha", std::string());
  request.addParam("deviceOs", 1);
  request.addParam("deviceInfo", createDeviceInfoJSon());
  request.addParam("appId", appId_);
  sign(request);
  // The signature covers the account fields only; the profile fields travel after it.
  request.addParam("birthday", textOf(p["birthday"]));
  request.addParam("appsflyer_id", appsflyerId());
  request.addParam("ads_id", adsId());
  request.addParam("address", textOf(p["address"]));
  request.addParam("cmnd", textOf(p["cmnd"]));
  request.addParam("time_cmnd", textOf(p["time_cmnd"]));
  request.addParam("location_cmnd", textOf(p["location_cmnd"]));
  // The payload's "email" goes out under the key "mail".
  request.addParam("mail", textOf(p["email"]));
  request.addParam("phone", textOf(p["phone"]));
  // Name, plain password and type are copied into the closure, so the reply handler does not
  // depend on the notification, which nothing keeps once this method returns.
  send(request, [loginName = textOf(p["loginName"]), password = textOf(p["password"]), loginType](
                    APIHandler& self, const std::optional<platform::Value>& reply) {
    // Remembered before the login is announced, so the login screen already lists it.
    const platform::Value* object = replyObject(reply);
    // Status 1 is the only status treated as success, here and in handleLogin.
    if (object && replyStatus(*object) == 1) {
      self.rememberAccount(loginName, password);
    }
    // handleLogin runs for every reply, a missing one included, so the loading view is always
    // hidden and a missing reply posts the failure event.
    self.handleLogin(reply, loginType);
  });
}

// Sends the same register command as processRegister, but with a full name, with the profile
// fields placed before sign(request), and without remembering the account; the reply goes straight
// to handleLogin.
void APIHandler::processFakeRegister(const platform::Notification& notification) {
  const platform::Value* payload = payloadOf(notification);
  if (!payload) {
    return;
  }
  const platform::Value& p = *payload;
  const std::int64_t loginType = p["loginType"].integerValue();
  APIObject request = makeRequest("register");
  request.addParam("loginType", p["loginType"].intValue());
  // This older form of the command takes the password as typed.
  request.addParam("password", textOf(p["password"]));
  request.addParam("loginName", textOf(p["loginName"]));
  request.addParam("fullName", textOf(p["fullName"]));
  request.addParam("birthday", textOf(p["birthday"]));
  request.addParam("cmnd", textOf(p["cmnd"]));
  request.addParam("address", textOf(p["address"]));
  request.addParam("appsflyer_id", appsflyerId());
  request.addParam("ads_id", adsId());
  request.addParam("captcha", std::string());
  request.addParam("deviceOs", 1);
  request.addParam("deviceInfo", createDeviceInfoJSon());
  request.addParam("appId", appId_);
  sign(request);
  send(request, [loginType](APIHandler& self, const std::optional<platform::Value>& reply) {
    self.handleLogin(reply, loginType);
  });
}

// Logs in with name and password. Here loginType goes out as text, unlike the integer that the
// register commands send.
void APIHandler::processLogin(const platform::Notification& notification) {
  const platform::Value* payload = payloadOf(notification);
  if (!payload) {
    return;
  }
  const platform::Value& p = *payload;
  const std::int64_t loginType = p["loginType"].integerValue();
  APIObject request = makeRequest("login");
  request.addParam("loginType", textOf(p["loginType"]));
  request.addParam("password", StringHelper::base64Encode(textOf(p["password"])));
  request.addParam("loginName", textOf(p["loginName"]));
  request.addParam("captcha", std::string());
  request.addParam("appsflyer_id", appsflyerId());
  request.addParam("ads_id", adsId());
  request.addParam("deviceOs", 1);
  request.addParam("deviceInfo", createDeviceInfoJSon());
  request.addParam("appId", appId_);
  sign(request);
  send(request, [loginName = textOf(p["loginName"]), password = textOf(p["password"]), loginType](
                    APIHandler& self, const std::optional<platform::Value>& reply) {
    // Because handleLogin runs first, listeners of Response_Login_Success run before
    // rememberAccount does.
    self.handleLogin(reply, loginType);
    // Remembered only once the login has gone through, with the password as typed.
    const platform::Value* object = replyObject(reply);
    if (object && replyStatus(*object) == 1) {
      self.rememberAccount(loginName, password);
    }
  });
}

// Logs in with a social identity: no password or captcha is sent, only the open id, name, e-mail
// and avatar.
void APIHandler::processSocialLogin(const platform::Notification& notification) {
  const platform::Value* payload = payloadOf(notification);
  if (!payload) {
    return;
  }
  const platform::Value& p = *payload;
  const std::int64_t loginType = p["loginType"].integerValue();
  // A Facebook login through the login client is identified by the client's token, which the
  // server checks with Facebook; Google and the web sign-in send the social id itself.
  const bool byClientToken =
      loginType != UserData::kLoginTypeGoogle && SDKConfig::getInstance()->isUsingFacebookSDK();
  APIObject request = makeRequest("login");
  request.addParam("loginType", textOf(p["loginType"]));
  // With the Facebook client in use, a Facebook login sends the payload's accessToken as openId. A
  // Google login sends the payload's openId whatever the client setting, and so does every type
  // when the client is not in use.
  request.addParam("openId", byClientToken ? textOf(p["accessToken"]) : textOf(p["openId"]));
  request.addParam("openName", textOf(p["openName"]));
  request.addParam("openEmail", textOf(p["openEmail"]));
  request.addParam("openAvatar", textOf(p["openAvatar"]));
  request.addParam("appsflyer_id", appsflyerId());
  request.addParam("ads_id", adsId());
  request.addParam("deviceOs", 1);
  request.addParam("deviceInfo", createDeviceInfoJSon());
  request.addParam("appId", appId_);
  sign(request);
  send(request, [loginType](APIHandler& self, const std::optional<platform::Value>& reply) {
    self.handleLogin(reply, loginType);
  });
}

// Carries no name, password or social id: only the type, the tracking ids, the device info and the
// app id.
void APIHandler::processQuickLogin(const platform::Notification& notification) {
  const platform::Value* payload = payloadOf(notification);
  if (!payload) {
    return;
  }
  const platform::Value& p = *payload;
  const std::int64_t loginType = p["loginType"].integerValue();
  APIObject request = makeRequest("login");
  request.addParam("loginType", textOf(p["loginType"]));
  request.addParam("captcha", std::string());
  request.addParam("appsflyer_id", appsflyerId());
  request.addParam("ads_id", adsId());
  request.addParam("deviceOs", 1);
  request.addParam("deviceInfo", createDeviceInfoJSon());
  request.addParam("appId", appId_);
  sign(request);
  send(request, [loginType](APIHandler& self, const std::optional<platform::Value>& reply) {
    self.handleLogin(reply, loginType);
  });
}

// Checks the stored accessToken_ and ignores the event's payload, so it is sent even when the
// event comes without one. The type is read before sending, so a change while the request is in
// flight does not affect the reply.
void APIHandler::processUserInfo(const platform::Notification& /*notification*/) {
  // The reply is a login of the kind the stored token was issued for.
  const std::int64_t loginType = UserData::getInstance()->loginType();
  APIObject request = makeRequest("check_token");
  request.addParam("accessToken", accessToken_);
  request.addParam("appId", appId_);
  request.addParam("appsflyer_id", appsflyerId());
  request.addParam("ads_id", adsId());
  sign(request);
  send(request, [loginType](APIHandler& self, const std::optional<platform::Value>& reply) {
    self.handleLogin(reply, loginType);
  });
}

// Completion form of processRegister. Missing payload keys go through setDefaultIfNull, and the
// fields added after sign(request) travel outside the signature, as in the event form. No account
// is remembered.
void APIHandler::processRegister(const platform::Value& payload, Completion completion) {
  const platform::Value& p = payload;
  const std::int64_t loginType = p["loginType"].integerValue();
  APIObject request = makeRequest("register");
  request.addParam("loginType", p["loginType"].intValue());
  request.addParam("password",
                   StringHelper::base64Encode(StringHelper::setDefaultIfNull(p["password"])));
  for (const char* key : {"loginName", "birthday", "cmnd", "address"}) {
    request.addParam(key, StringHelper::setDefaultIfNull(p[key]));
  }
  request.addParam("captcha", std::string());
  request.addParam("deviceOs", 1);
  request.addParam("appsflyer_id", appsflyerId());
  request.addParam("ads_id", adsId());
  request.addParam("deviceInfo", createDeviceInfoJSon());
  request.addParam("appId", appId_);
  sign(request);
  for (const char* key : {"time_cmnd", "location_cmnd", "email", "phone"}) {
    request.addParam(key, StringHelper::setDefaultIfNull(p[key]));
  }
  send(request, [loginType, completion = std::move(completion)](
                    APIHandler& self, const std::optional<platform::Value>& reply) {
    // A reply object goes to handleLogin, which reports only through events. The completion is
    // called, with false, only when there is no reply object, so a reply that arrives never
    // reaches it.
    if (replyObject(reply)) {
      self.handleLogin(reply, loginType);
    } else if (completion) {
      completion(false, platform::Value());
    }
  });
}

// Turns a register, login or token-check reply into state. It always hides the loading view first,
// then branches on the reply's status.
void APIHandler::handleLogin(const std::optional<platform::Value>& reply, std::int64_t loginType) {
  post(Event_HideLoadingView);
  const platform::Value* object = replyObject(reply);
  if (!object) {
    // Only a missing or unusable reply posts Response_Login_Fail; status 0, -1 or an unknown
    // status posts neither login event.
    post(Response_Login_Fail);
    return;
  }
  const platform::Value& r = *object;
  switch (replyStatus(r)) {
    case 1: {
      // The token is stored first, tagged with the login type. loginType and isLogin are set last,
      // so both are in place before the success events and the menu reload.
      setAccessToken(textOf(r["accessToken"]), loginType);
      const auto user = UserData::getInstance();
      // The extra coin is set from "coin" without checking that it is present, unlike
      // takeCoinIfPresent on the payment replies.
      user->setExtraCoin(r["coin"].intValue());
      user->setPassword(textOf(r["password"]));
      user->setResetUserName(r["levelUpdate"].boolValue());
      user->setActiveEmail(r["activeEmail"].boolValue());
      user->setActivePhone(r["activePhone"].boolValue());
      user->setAddress(textOf(r["address"]));
      user->setOpenAvatar(textOf(r["openAvatar"]));
      user->setBirthday(textOf(r["birthday"]));
      user->setCMND(textOf(r["cmnd"]));
      user->setCMNDDate(textOf(r["time_cmnd"]));
      user->setCMNDLocation(textOf(r["location_cmnd"]));
      user->setUserName(textOf(r["username"]));
      user->setUserId(textOf(r["id"]));
      user->setEmail(textOf(r["email"]));
      user->setPhone(textOf(r["phone"]));
      user->setLoginType(loginType);
      user->setIsLogin(true);
      post(Event_ATCloseVC);
      post(Response_Login_Success);
      Orvek::getInstance()->reloadMenu();
      break;
    }
    // Status 0 shows the server's message, -1 takes the expired-token path, and any other status
    // only hides the loading view.
    case 0:
      dispatchMessage(r);
      break;
    case -1:
      postTokenExpiredThenToast(r);
      break;
    default:
      break;
  }
}

// Forgets the stored Facebook token and deletes every cookie in the shared storage, not just
// Facebook's.
void APIHandler::logoutFacebook() {
  UserData::getInstance()->setFacebookToken("");
  platform::HTTPCookieStorage::shared().deleteAllCookies();
}

void APIHandler::processLogout(const platform::Notification& /*notification*/) {
  // The social sign-outs happen whatever the server answers.
  if (UserData::getInstance()->openAvatar().find("google") != std::string::npos) {
    GooglePlusUtility::getInstance()->logOut();
  }
  logoutFacebook();
  // The server logout still uses accessToken_, which the social sign-outs above leave in place.
  APIObject request = makeRequest("logout");
  request.addParam("accessToken", accessToken_);
  request.addParam("appId", appId_);
  sign(request);
  send(request, [](APIHandler& self, const std::optional<platform::Value>& reply) {
    self.handleLogout(reply);
  });
}

// Mirrors handleLogin. The loading view is hidden first, Response_Logout_Fail is posted only when
// there is no reply object, and local data is cleared only on status 1. On 0 or -1 the player
// stays logged in locally.
void APIHandler::handleLogout(const std::optional<platform::Value>& reply) {
  post(Event_HideLoadingView);
  const platform::Value* object = replyObject(reply);
  if (!object) {
    post(Response_Logout_Fail);
    return;
  }
  switch (replyStatus(*object)) {
    case 1: {
      const auto user = UserData::getInstance();
      // clearData resets the login type, but whoever signs the player out of the social
      // client needs the type of the login that is ending: it travels with the response.
      const std::int64_t endingLoginType = user->loginType();
      user->clearData();
      removeFacebookAccount();
      post(Response_Logout_Success, platform::Dictionary{{"loginType", endingLoginType}});
      break;
    }
    case 0:
      dispatchMessage(*object);
      break;
    case -1:
      postTokenExpiredThenToast(*object);
      break;
    default:
      break;
  }
}

}  // namespace orvek
