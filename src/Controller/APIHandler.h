#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AccountModel.h"
#include "Controller/APIObject.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"

namespace orvek {

// Hears the replies that the client hands back without a callback of their own.
class APIHandlerDelegate {
 public:
  virtual ~APIHandlerDelegate() = default;
  virtual void sendBackResult(const platform::Value& reply) = 0;
};

// The kit's one client of the publisher's account server. It answers request events from the
// screens and the launcher, builds and signs each command, reads the replies and announces the
// outcome on the event bus; it also keeps the login (token, login type, remembered accounts,
// Facebook token) across runs.
//
// Replies follow one convention: a JSON object whose "status" is 1 (success), 0 (failure, with
// the reason in "msg") or -1 (the access token is no longer valid). Anything but a JSON object is
// no reply at all. Everything here runs on the main thread.
class APIHandler : public std::enable_shared_from_this<APIHandler> {
 private:
  struct Token {};

 public:
  // (YES, the reply) when a JSON object came back, whatever its status; (NO, nil) otherwise.
  using Completion = std::function<void(bool success, const platform::Value& reply)>;

  // Made on first use: it selects the production address, restores the stored login and starts
  // answering request events.
  static std::shared_ptr<APIHandler> getInstance();
  explicit APIHandler(Token);

  // --- Settings -----------------------------------------------------------------------------

  void setupAppID(std::string appID, std::string appKey);
  // The debug address for YES, the production address for NO.
  void setDebug(bool debug) { debug_ = debug; }
  // The selected address as the settings hold it now: the game may apply its configuration file
  // after the client was made, and every request must follow it.
  std::string serverDomain() const;
  const std::string& appId() const { return appId_; }
  // The current access token; "" while nobody is logged in.
  const std::string& accessToken() const { return accessToken_; }
  std::shared_ptr<APIHandlerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<APIHandlerDelegate> delegate) { delegate_ = std::move(delegate); }

  // --- Signing, device information, messages ------------------------------------------------

  // MD5 over the values of the parameters added so far, ordered by lower-cased key, each
  // followed by "#", then the app key. A repeated key contributes its first value each time.
  std::string createSignAPIObject(const APIObject& request) const;
  // {"deviceId","osName","osVersion","appName","appVersion"}, built once and then kept, so
  // every request of a run describes the device the same way.
  const std::string& createDeviceInfoJSon();
  // Toasts the reply's "msg" when it is a non-empty text.
  void dispatchMessage(const platform::Value& reply) const;

  // --- Login, registration and logout --------------------------------------------------------

  void processRegister(const platform::Notification& notification);
  void processFakeRegister(const platform::Notification& notification);
  void processLogin(const platform::Notification& notification);
  void processSocialLogin(const platform::Notification& notification);
  void processQuickLogin(const platform::Notification& notification);
  // Checks the stored token ("check_token"); a valid one logs the player in like a login.
  void processUserInfo(const platform::Notification& notification);
  void processLogout(const platform::Notification& notification);
  // Registration with a callback, which hears only of a missing reply.
  void processRegister(const platform::Value& payload, Completion completion);

  // Every login reply: stores the token, fills UserData and announces the login.
  void handleLogin(const std::optional<platform::Value>& reply, std::int64_t loginType);
  // Forgets the player's Facebook token and every cookie, so no web session outlives the login.
  void logoutFacebook();

  // --- Stored credentials ---------------------------------------------------------------------

  void setAccessToken(std::string token, std::int64_t loginType);
  void loadAccessTokenAndLoginType();
  // The stored login type stays: the next login replaces it.
  void clearAccessToken();
  // Whether a token is held; the server judges whether it is still good.
  bool isAccessTokenValid() const;
  // Up to five accounts, oldest first: a known name keeps its place (taking a new password), a
  // new name goes to the end, and the oldest goes when there are more than five.
  void rememberAccount(const std::string& userName, const std::string& andPassword);
  std::vector<AccountModel> loadRememberedAccont() const;
  void deleteAccountWithUsername(const std::string& userName);
  // The web sign-in's long-lived token, the Facebook user id and the expiry (seconds since
  // 1970, a number or its text) as the server sent them.
  void setFacebookToken(const std::string& token, const std::string& andUserId,
                        const platform::Value& andDate);
  // {"access_token", "fb_id"} while both are stored and unexpired; nil otherwise.
  platform::Value getFacebookTokenAndUserId() const;
  void removeFacebookAccount();
  // An expiry that is missing, unreadable, 0, or not later than now counts as expired.
  bool isFacebookTokenExpired() const;

  // --- Server configuration ------------------------------------------------------------------

  // Fetches the configuration; the completion hears (YES, nil) only once a status-1 reply has
  // been applied.
  void processSDKConfigCallBack(const platform::Value& params, Completion completion);
  void processSDKConfig(const platform::Notification& notification);

  // --- Payment -------------------------------------------------------------------------------

  // Reports a store receipt ("payment_4").
  void processPaymentIAP(const platform::Notification& notification);
  // Pays for the game's purchase target with coins ("payment_coin").
  void processPaymentCoin(const platform::Value& params, Completion completion);
  void processPaymentLog(const platform::Notification& notification);
  // Starts the store purchase of {"productId"}; the outcome comes back as a receipt later, so
  // the completion is never called.
  void processRegisterIAP(const platform::Value& payload, Completion completion);
  void processCaptcha(const platform::Notification& notification);
  void processPaymentConfig(const platform::Notification& notification);

  // --- Support, trade history, messages, Facebook token ---------------------------------------
  // Each completion runs once on the main queue with (YES, the reply object) or (NO, nil).

  // Sends the support form ("feedback"); hides the busy indicator before calling back.
  void processAssistance(const platform::Value& payload, Completion completion);
  // One page of the trade history ({"page": text}, numbered from 0) ("trans").
  void processGetTransitionHistory(const platform::Value& payload, Completion completion);
  // The player's messages ("inbox"); the argument is not read.
  void processNotification(const platform::Value& payload, Completion completion);
  // Trades the web sign-in's {"code"} for a Graph access token.
  void processGetFacebookToken(const platform::Value& payload, Completion completion);
  // Trades {"access_token"} for the server's long-lived token ("fb_info").
  void processGetFacebookTokenLong(const platform::Value& payload, Completion completion);
  // The Graph profile of {"access_token"}.
  void processGetFacebookInfo(const platform::Value& payload, Completion completion);

  // --- Recovery, profile and contact verification ----------------------------------------------

  // Recovery by phone ({"loginType": 1, "phone"}) or by e-mail ({"loginType": 2, "email"})
  // ("forgot_password"); hides the busy indicator before calling back.
  void processForgotPassword(const platform::Value& payload, Completion completion);
  // Recovery by e-mail from the bus ({"email"}); the reply goes to the delegate, if any.
  void processForgotPassword(const platform::Notification& notification);
  // The recovery's one-time code, {"phone", "otp"} ("input_otp", unsigned).
  void processSendPhoneOTP(const platform::Value& payload, Completion completion);
  // The older update screen's {"username", "password", "email", "phone"} ("update_info"); a
  // success updates UserData and posts "res_UpdateInfo_success".
  void processUpdateInfo(const platform::Notification& notification);
  // The account form ("update_info"). A password is sent only when one was typed; UserData is
  // left to the caller.
  void processUpdateProfile(const platform::Value& payload, Completion completion);
  // Asks the server to verify UserData's e-mail address ("active_email").
  void processActiveEmail(const platform::Notification& notification);
  // Asks for a code by text message to the player's phone ("active_phone"); the argument is not
  // read.
  void processGetPhoneCode(const platform::Value& payload, Completion completion);
  // Confirms the phone with the {"code"} the player received ("active_phone", unsigned).
  void processSendPhoneCode(const platform::Value& payload, Completion completion);

 private:
  using ReplyHandler = std::function<void(APIHandler& self, const std::optional<platform::Value>&)>;

  using EventHandler = void (APIHandler::*)(const platform::Notification&);

  void initObserver();
  void observe(const char* name, EventHandler handler);

  APIObject makeRequest(std::string command) const;
  void sign(APIObject& request) const;
  // Sends the request; the reply reaches `handler` on the main queue while this client lives.
  void send(const APIObject& request, ReplyHandler handler);
  // The same for a Graph GET.
  void sendGraph(const APIObject& request, ReplyHandler handler);

  // Common parameter values.
  std::string appsflyerId() const;
  std::string adsId() const;

  void applySDKConfig(const platform::Value& reply, bool withCatalogue);
  void handleLogout(const std::optional<platform::Value>& reply);
  void handlePaymentIAP(const std::optional<platform::Value>& reply);
  void postTokenExpiredThenToast(const platform::Value& reply) const;
  // Status 1 of the event-driven profile update: the player's contacts as the server now has them.
  static void applyUpdatedInfo(const platform::Value& reply);
  // Runs a callback method's completion, if there is one: (YES, the reply) for a JSON object of
  // any status, (NO, nil) for anything else.
  static void callBack(const Completion& completion, const std::optional<platform::Value>& reply);

  // The reply as a JSON object, or nullptr for anything else (nothing, an array, ...).
  static const platform::Value* replyObject(const std::optional<platform::Value>& reply);
  // "status" as an integer; missing or null reads as 0.
  static std::int64_t replyStatus(const platform::Value& reply);
  // The log's account of a reply: its status, and the server's "msg" when it refused.
  static std::string describeReply(const std::optional<platform::Value>& reply);
  // A text field of a reply or a payload: the text, a number in decimal, else "".
  static std::string textOf(const platform::Value& value);
  // Sets the coin balance from a payment reply, but only when it carries "coin": a refusal
  // without a balance must not show 0 coins.
  static void takeCoinIfPresent(const platform::Value& reply);

  bool debug_ = false;
  std::string appId_;
  std::string appKey_;
  std::string accessToken_;
  std::weak_ptr<APIHandlerDelegate> delegate_;
  std::optional<std::string> deviceInfo_;
};

}  // namespace orvek
