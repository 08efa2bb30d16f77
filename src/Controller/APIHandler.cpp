#include "Controller/APIHandler.h"

#include <algorithm>
#include <utility>

#include "Controller/ServerAddresses.h"
#include "Controller/SimpleJSonObject.h"
#include "Orvek.h"
#include "Utility/EventNames.h"
#include "Utility/SetupReport.h"
#include "Utility/SingleInstance.h"
#include "Utility/StringHelper.h"
#include "Utility/XUtility.h"
#include "platform/foundation/AsciiText.h"
#include "platform/foundation/Log.h"
#include "platform/services/AttributionTracker.h"

namespace orvek {

std::shared_ptr<APIHandler> APIHandler::getInstance() {
  return SingleInstance<APIHandler>::get([] {
    auto handler = std::make_shared<APIHandler>(Token{});
    // Registered once the instance is owned by a shared_ptr, which the bus follows weakly.
    handler->initObserver();
    return handler;
  });
}

APIHandler::APIHandler(Token) {
  loadAccessTokenAndLoginType();
}

void APIHandler::setupAppID(std::string appID, std::string appKey) {
  appId_ = std::move(appID);
  appKey_ = std::move(appKey);
}

std::string APIHandler::serverDomain() const {
  return debug_ ? ServerAddresses::serverURLDebug() : ServerAddresses::serverURL();
}

void APIHandler::observe(const char* name, EventHandler handler) {
  std::weak_ptr<APIHandler> weak = weak_from_this();
  platform::NotificationCenter::defaultCenter().addObserver(
      shared_from_this(), name, [weak, handler](const platform::Notification& notification) {
        if (auto self = weak.lock()) {
          ((*self).*handler)(notification);
        }
      });
}

void APIHandler::initObserver() {
  observe(Request_Register, &APIHandler::processRegister);
  observe(Request_Login, &APIHandler::processLogin);
  observe(Request_UserInfo, &APIHandler::processUserInfo);
  observe(Request_SocialLogin, &APIHandler::processSocialLogin);
  observe(Request_QuickLogin, &APIHandler::processQuickLogin);
  observe(Request_Logout, &APIHandler::processLogout);
  observe(Request_ForgotPassword, &APIHandler::processForgotPassword);
  observe(Request_UpdateInfo, &APIHandler::processUpdateInfo);
  observe(Request_ActiveEmail, &APIHandler::processActiveEmail);
  observe(Request_Captcha, &APIHandler::processCaptcha);
  observe(Request_PaymentConfig, &APIHandler::processPaymentConfig);
  observe(Request_PaymentIAP, &APIHandler::processPaymentIAP);
  observe(Request_PaymentLog, &APIHandler::processPaymentLog);
  observe(Request_SDKConfig, &APIHandler::processSDKConfig);
  observe(Request_FakeRegister, &APIHandler::processFakeRegister);
}

std::string APIHandler::createSignAPIObject(const APIObject& request) const {
  std::vector<std::string> keys = request.getListKeys();
  // Stable, so keys that differ only in case keep their order; "_" sorts before the letters. Case
  // folds by ASCII rules alone, as on the server, whatever the game's locale.
  std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    return platform::AsciiText::lowercase(a) < platform::AsciiText::lowercase(b);
  });
  std::string text;
  for (const std::string& key : keys) {
    text += request.paramValueForKey(key).value_or("");
    text += '#';
  }
  text += appKey_;
  return StringHelper::md5(text);
}

const std::string& APIHandler::createDeviceInfoJSon() {
  if (!deviceInfo_) {
    const auto utility = XUtility::getInstance();
    const std::optional<std::string> appVersion = utility->getAppVersion();
    if (!appVersion || appVersion->empty()) {
      // The assertion's text names neither the file's folder nor what is wrong with it.
      SetupReport::logError(SetupReport::infoPlistProblem("CFBundleVersion")
                                .value_or("Info.plist has no CFBundleVersion text") +
                            "; every request to the account server carries the game's version");
      platform::Assertion::fail("You must set app version string in Info.plist");
    }
    SimpleJSonObject json;
    json.addKey("deviceId", utility->getMacAddress());
    json.addKey("osName", utility->getOSName());
    json.addKey("osVersion", utility->getOSVersion());
    json.addKey("appName", utility->getAppName().value_or(""));
    json.addKey("appVersion", appVersion.value_or(""));
    deviceInfo_ = json.getJSonString();
  }
  return *deviceInfo_;
}

void APIHandler::dispatchMessage(const platform::Value& reply) const {
  const std::string* msg = reply["msg"].string();
  if (msg && !msg->empty()) {
    platform::NotificationCenter::defaultCenter().post(Event_ShowToast,
                                                       platform::Dictionary{{"msg", *msg}});
  }
}

void APIHandler::postTokenExpiredThenToast(const platform::Value& reply) const {
  platform::NotificationCenter::defaultCenter().post(Event_TokenExpired);
  dispatchMessage(reply);
}

APIObject APIHandler::makeRequest(std::string command) const {
  return APIObject(serverDomain(), std::move(command));
}

void APIHandler::sign(APIObject& request) const {
  request.addParam("sign", createSignAPIObject(request));
}

void APIHandler::send(const APIObject& request, ReplyHandler handler) {
  // The log names the command and the outcome only: bodies carry passwords, tokens and the
  // signature.
  platform::Log::write("APIHandler: sending \"" + request.command() + "\"");
  std::weak_ptr<APIHandler> weak = weak_from_this();
  request.requestWithCompletion([weak, handler = std::move(handler), command = request.command()](
                                    std::optional<platform::Value> reply) {
    platform::Log::write("APIHandler: \"" + command + "\" " + describeReply(reply));
    // A reply that outlives the client (a test resetting the kit) goes nowhere.
    if (auto self = weak.lock()) {
      handler(*self, reply);
    }
  });
}

std::string APIHandler::appsflyerId() const {
  const auto tracker = Orvek::getInstance()->getAppflyer();
  return tracker ? tracker->installID() : std::string();
}

std::string APIHandler::adsId() const {
  return XUtility::getInstance()->getMacAddress();
}

const platform::Value* APIHandler::replyObject(const std::optional<platform::Value>& reply) {
  return reply && reply->isDictionary() ? &*reply : nullptr;
}

void APIHandler::callBack(const Completion& completion,
                          const std::optional<platform::Value>& reply) {
  if (!completion) {
    return;
  }
  if (const platform::Value* object = replyObject(reply)) {
    completion(true, *object);
  } else {
    completion(false, platform::Value());
  }
}

std::int64_t APIHandler::replyStatus(const platform::Value& reply) {
  return reply["status"].integerValue();
}

std::string APIHandler::describeReply(const std::optional<platform::Value>& reply) {
  const platform::Value* object = replyObject(reply);
  if (!object) {
    // The session has logged why just before: refused, timed out, a certificate, not JSON, ...
    return "got no reply";
  }
  const std::int64_t status = replyStatus(*object);
  std::string text = "replied with status " + std::to_string(status);
  // The server's words for a refusal are what the player is shown: never a secret, and the first
  // thing a developer needs. A success's text says nothing more than its status.
  const std::string* msg = (*object)["msg"].string();
  if (status != 1 && msg && !msg->empty()) {
    text += ": \"" + platform::Log::outside(*msg) + "\"";
  }
  return text;
}

std::string APIHandler::textOf(const platform::Value& value) {
  if (const std::string* text = value.string()) {
    return *text;
  }
  return value.isNumber() ? value.description() : std::string();
}

}  // namespace orvek
