// APIHandler: password recovery, the profile update and the verification of the player's
// e-mail address and phone.
#include <string>
#include <utility>

#include "Controller/APIHandler.h"
#include "Data/UserData.h"
#include "Utility/EventNames.h"
#include "Utility/StringHelper.h"

namespace orvek {

namespace {

// Only the value 2 sends the e-mail address; any other loginType sends the phone instead.
constexpr std::int64_t kRecoveryByEmail = 2;

// Posts on the default notification center; an event with nothing to carry gets an empty Value.
void post(const char* name, platform::Value payload = {}) {
  platform::NotificationCenter::defaultCenter().post(name, std::move(payload));
}

// The payload of a request event, or nullptr when it came without one (the handler then sends
// nothing).
const platform::Value* payloadOf(const platform::Notification& notification) {
  return notification.userInfo.isDictionary() ? &notification.userInfo : nullptr;
}

}  // namespace

// Completion form. When the reply arrives, it hides the loading view and then hands the reply,
// missing or not, to callBack.
void APIHandler::processForgotPassword(const platform::Value& payload, Completion completion) {
  APIObject request = makeRequest("forgot_password");
  // One contact only: the server tells the two ways apart by which key it gets.
  if (payload["loginType"].integerValue() == kRecoveryByEmail) {
    request.addParam("email", textOf(payload["email"]));
  } else {
    request.addParam("phone", textOf(payload["phone"]));
  }
  request.addParam("captcha", std::string());
  request.addParam("appId", appId_);
  sign(request);
  send(request, [completion = std::move(completion)](APIHandler&,
                                                     const std::optional<platform::Value>& reply) {
    post(Event_HideLoadingView);
    callBack(completion, reply);
  });
}

// Event form. It always recovers by e-mail, whatever the payload's loginType, and answers through
// the delegate rather than through events.
void APIHandler::processForgotPassword(const platform::Notification& notification) {
  const platform::Value* payload = payloadOf(notification);
  if (!payload) {
    return;
  }
  APIObject request = makeRequest("forgot_password");
  request.addParam("email", textOf((*payload)["email"]));
  request.addParam("captcha", std::string());
  request.addParam("appId", appId_);
  sign(request);
  send(request, [](APIHandler& self, const std::optional<platform::Value>& reply) {
    post(Event_HideLoadingView);
    const platform::Value* object = replyObject(reply);
    // Without a reply object or a delegate, nothing is reported beyond hiding the loading view.
    if (auto delegate = self.delegate(); object && delegate) {
      delegate->sendBackResult(*object);
    }
  });
}

void APIHandler::processSendPhoneOTP(const platform::Value& payload, Completion completion) {
  // Unsigned and without the app id: the server checks the code against the phone it was sent to.
  APIObject request = makeRequest("input_otp");
  request.addParam("phone", StringHelper::setDefaultIfNull(payload["phone"]));
  request.addParam("otp", StringHelper::setDefaultIfNull(payload["otp"]));
  send(request, [completion = std::move(completion)](APIHandler&,
                                                     const std::optional<platform::Value>& reply) {
    callBack(completion, reply);
  });
}

// Sends the new password encoded, the username, e-mail and phone as given, and the stored token.
void APIHandler::processUpdateInfo(const platform::Notification& notification) {
  const platform::Value* payload = payloadOf(notification);
  if (!payload) {
    return;
  }
  const platform::Value& p = *payload;
  APIObject request = makeRequest("update_info");
  request.addParam("accessToken", accessToken_);
  request.addParam("password", StringHelper::base64Encode(textOf(p["password"])));
  request.addParam("username", textOf(p["username"]));
  request.addParam("email", textOf(p["email"]));
  request.addParam("phone", textOf(p["phone"]));
  request.addParam("captcha", std::string());
  request.addParam("appId", appId_);
  sign(request);
  send(request, [](APIHandler& self, const std::optional<platform::Value>& reply) {
    post(Event_HideLoadingView);
    const platform::Value* object = replyObject(reply);
    if (!object) {
      // Only a missing reply object posts the fail event; statuses other than 1 and -1 just show
      // the server's message.
      post(Response_UpdateInfo_Fail);
      return;
    }
    switch (replyStatus(*object)) {
      // On status 1, UserData is updated before Response_UpdateInfo_Success, so listeners already
      // read the new values; the server's message follows.
      case 1:
        // Called without self from a closure that captures nothing, so applyUpdatedInfo must be a
        // static member.
        applyUpdatedInfo(*object);
        post(Response_UpdateInfo_Success);
        self.dispatchMessage(*object);
        break;
      case -1:
        self.postTokenExpiredThenToast(*object);
        break;
      default:
        self.dispatchMessage(*object);
        break;
    }
  });
}

// Copies only the two activation flags, username, e-mail and phone; the password and the identity
// fields stay as they were.
void APIHandler::applyUpdatedInfo(const platform::Value& reply) {
  const auto user = UserData::getInstance();
  user->setActiveEmail(reply["activeEmail"].boolValue());
  user->setActivePhone(reply["activePhone"].boolValue());
  user->setUserName(textOf(reply["username"]));
  user->setEmail(textOf(reply["email"]));
  user->setPhone(textOf(reply["phone"]));
}

// Completion form of the profile update. It uses the same update_info command and sends the login
// name, an optional new password, the current password and the identity fields.
void APIHandler::processUpdateProfile(const platform::Value& payload, Completion completion) {
  const platform::Value& p = payload;
  APIObject request = makeRequest("update_info");
  request.addParam("appId", appId_);
  request.addParam("deviceInfo", createDeviceInfoJSon());
  request.addParam("loginName", StringHelper::setDefaultIfNull(p["loginName"]));
  // An empty field means "keep the password": the parameter is left out rather than sent as an
  // encoded empty text.
  if (const std::string password = StringHelper::setDefaultIfNull(p["password"]);
      !password.empty()) {
    request.addParam("password", StringHelper::base64Encode(password));
  }
  // The current password, which the server checks against the account as typed.
  request.addParam("confirmPass", StringHelper::setDefaultIfNull(p["confirmPass"]));
  // The payload's "email" goes out under "mail", as in registration.
  request.addParam("mail", StringHelper::setDefaultIfNull(p["email"]));
  for (const char* key : {"phone", "address", "birthday", "cmnd", "location_cmnd", "time_cmnd"}) {
    request.addParam(key, StringHelper::setDefaultIfNull(p[key]));
  }
  sign(request);
  // The token is added only after sign(request), like the profile fields in registration.
  request.addParam("accessToken", accessToken_);
  send(request, [completion = std::move(completion)](APIHandler&,
                                                     const std::optional<platform::Value>& reply) {
    callBack(completion, reply);
  });
}

// Asks for a verification mail to the address already stored in UserData; the event's payload is
// ignored.
void APIHandler::processActiveEmail(const platform::Notification& /*notification*/) {
  APIObject request = makeRequest("active_email");
  request.addParam("accessToken", accessToken_);
  request.addParam("email", UserData::getInstance()->email());
  request.addParam("appId", appId_);
  sign(request);
  send(request, [](APIHandler& self, const std::optional<platform::Value>& reply) {
    post(Event_HideLoadingView);
    const platform::Value* object = replyObject(reply);
    if (!object) {
      post(Response_UpdateInfo_Fail);
      return;
    }
    // The address counts as verified only once the player follows the mail: UserData waits for
    // the next login reply.
    switch (replyStatus(*object)) {
      case 1:
      // Statuses 1 and 0 both only show the server's message; nothing in UserData changes here.
      case 0:
        self.dispatchMessage(*object);
        break;
      case -1:
        self.postTokenExpiredThenToast(*object);
        break;
      default:
        break;
    }
  });
}

// Requests a phone code. It is signed, but carries only the stored token, with no appId and no
// phone number.
void APIHandler::processGetPhoneCode(const platform::Value& /*payload*/, Completion completion) {
  APIObject request = makeRequest("active_phone");
  request.addParam("accessToken", accessToken_);
  sign(request);
  send(request, [completion = std::move(completion)](APIHandler&,
                                                     const std::optional<platform::Value>& reply) {
    callBack(completion, reply);
  });
}

// Uses the same active_phone command as processGetPhoneCode, adds the payload's code, and is not
// signed.
void APIHandler::processSendPhoneCode(const platform::Value& payload, Completion completion) {
  APIObject request = makeRequest("active_phone");
  request.addParam("accessToken", accessToken_);
  request.addParam("code", StringHelper::setDefaultIfNull(payload["code"]));
  send(request, [completion = std::move(completion)](APIHandler&,
                                                     const std::optional<platform::Value>& reply) {
    callBack(completion, reply);
  });
}

}  // namespace orvek
