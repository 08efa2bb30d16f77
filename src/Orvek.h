#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "GameModel.h"
#include "platform/foundation/Value.h"

namespace platform::services {
class AttributionTracker;
}

namespace platform::ui {
class Image;
class Window;
}  // namespace platform::ui

namespace orvek {

class ATView;

// What the game supplies with each store purchase; its answer goes to the server as "gameOrder".
class PaymentExtraDataProtocol {
 public:
  virtual ~PaymentExtraDataProtocol() = default;
  virtual std::string getPaymentExtraData() = 0;
};

// The only class the game calls. It keeps the game's callbacks and runs them when the kit
// announces a login, a logout, a payment or its screens opening and closing; it keeps the
// purchase target; and it switches the analytics and attribution services on. Main thread only.
class Orvek : public std::enable_shared_from_this<Orvek> {
 public:
  using DictionaryCallback = std::function<void(const platform::Value& payload)>;
  using Callback = std::function<void()>;

  // Made on first use; making it registers the five handlers that run the game's callbacks.
  static std::shared_ptr<Orvek> getInstance();

  // --- Start-up and settings ----------------------------------------------------------------

  // Hands the app id and key to the account-server client (making it on the first call).
  void setAppID(std::string appID, std::string appKey);
  // Switches the account-server client between the debug and the production address.
  void setDomainDebug(bool debug);
  // The scope the Facebook web sign-in asks for.
  void setPermissionFacebook(std::string permission);

  // --- Analytics (each configuration reply calls these again) ---------------------------------

  // One screen view named "init" on the tracker of that id.
  void setGoogleAnalyticsID(const std::string& trackingID);
  // One conversion reported twice: once not repeatable, once repeatable.
  void setACTConversionID(const std::string& conversionID, const std::string& andLabel,
                          const std::string& andValue);
  void setAppsFlyerDevKey(const std::string& devKey, const std::string& appID);
  // The install-attribution tracker; its install id goes to the server as "appsflyer_id".
  std::shared_ptr<platform::services::AttributionTracker> getAppflyer() const;

  // --- Launcher ------------------------------------------------------------------------------

  // Rebuilds the launcher overlay. The account-server client calls it after every successful
  // login.
  void reloadMenu();

  // --- Payment -------------------------------------------------------------------------------

  // Names the purchase target. Refused (false, the previous target kept) without a character id
  // or a server id; the payment id may be empty.
  bool setPaymentInfo(std::string serverId, std::string andCharId, std::string andPayment);
  // {"character", "payment", "server"} of the target; nil before a target was named.
  platform::Value getGameModel() const;
  void setPaymentExtraDataObject(std::shared_ptr<PaymentExtraDataProtocol> object);
  // The extra-data object's answer; nothing while the game has set no object.
  std::optional<std::string> getPaymentExtraData() const;
  // Pays for the purchase target with coins, then toasts the server's "msg", success or not.
  void buyItemWithGameOrder();
  // The player's coin balance as the last login or payment reply gave it.
  std::int32_t getExtraCoin() const;

  // --- Facebook ------------------------------------------------------------------------------

  // The stored Facebook token and user id {"access_token", "fb_id"} while unexpired, else nil;
  // the token (or "") becomes the player's Facebook token. Never opens a screen.
  platform::Value getFacebookInfo();

  // --- Game callbacks ------------------------------------------------------------------------

  // Login: {"userID", "username", "accessToken"} after a server login.
  void handleLoginWithCompletion(DictionaryCallback completion);
  void handleLogoutWithCompletion(Callback completion);
  // Payment: {"data": the server's reply to the store receipt}.
  void handlePaymentWithCompletion(DictionaryCallback completion);
  void handleShowSDKCompletion(Callback completion);
  void handleCloseSDKCompletion(Callback completion);

  // --- Window, overlay, screens and sharing --------------------------------------------------

  // The assertion messages of a bad "OrvekConfig.plist", in the order the file is checked.
  static constexpr const char* kMissingConfigFile =
      "Can't load OrvekConfig.plist, please check if the file is import in the right location";
  static constexpr const char* kMissingAppID = "Missing [AppID] from OrvekConfig.plist";
  static constexpr const char* kMissingAppSecret = "Missing [AppSecret] from OrvekConfig.plist";
  static constexpr const char* kMissingAppStoreID = "Missing [AppStoreID] from OrvekConfig.plist";
  static constexpr const char* kMissingGoogleClientID =
      "Missing [GoogleSignIn_ClientID] from OrvekConfig.plist";

  // Starts the kit once: lays the launcher overlay over the window's root controller, reads
  // "OrvekConfig.plist" from the game's bundle (a missing file or key is an assertion), applies
  // its server settings and hands the app id, key and Google client id on. Logs an error, and goes
  // on, when the kit's resource bundle cannot be found or the game's Info.plist has no
  // "CFBundleVersion". Later calls change nothing.
  void setupWithWindow(const std::shared_ptr<platform::ui::Window>& window, bool usingFacebookSDK);
  bool isSetup() const { return isSetup_; }
  void setGoogleSignInClientID(const std::string& clientID);
  const std::shared_ptr<platform::ui::Window>& atWindow() const { return atWindow_; }
  void setAtWindow(std::shared_ptr<platform::ui::Window> window) { atWindow_ = std::move(window); }
  // The launcher overlay now on the window; nullptr before setup.
  const std::shared_ptr<ATView>& atView() const { return atView_; }

  // Shows the launcher (faded in over 0.25 s when animated) and keeps it coming back after each
  // closed screen.
  void showButtonLauncherWithAnimation(bool animated);
  // Hides the launcher and keeps it hidden after closed screens.
  void hideButtonLauncherWithAnimation(bool animated);
  // 0 turns edge snapping off; any other value turns it on.
  void setLauncherStickySide(int side);
  // The blur behind the open popover: 0 hides it (for a screenshot), 1 shows it.
  void setBlurAlpha(int alpha);

  // The game declares a portrait game; the screens' layouts read it.
  bool isPotrait() const { return isPotrait_; }
  void setIsPotrait(bool portrait) { isPotrait_ = portrait; }
  void potraitOnly(bool portrait);
  // Always isPotrait(), copied into the overlay first.
  bool isScreenRotateToPortrait();

  void showLoginScreen();
  void showPaymentScreen();
  void showUserInfoScreen();
  void showHistoryTrade();
  void showAssisstantScreen();
  // With a stored token: the overlay is replaced and the token check starts. Whether there was
  // one.
  bool silentLogin();

  // The stored, unexpired Facebook token {"access_token", "fb_id"}; without one, opens the web
  // sign-in screen and returns nil.
  platform::Value checkFacebookAccessToken();
  void shareFacebookWithImage(const std::shared_ptr<platform::ui::Image>& image);

 private:
  void init();
  void handleCallbackToGameLogin(const platform::Value& payload);
  void handleCallbackToGameLogout();
  void handleCallbackToGamePayment(const platform::Value& payload);
  // "evt_handleShowSDK" and "evt_handleHideSDK": the handlers run the game's screens-shown and
  // screens-closed callbacks through handleShowSDKView and handleCloseSDKView.
  void handleShowSDK();
  void handleHideSDK();
  void handleShowSDKView();
  void handleCloseSDKView();

  DictionaryCallback loginCallback_;
  Callback logoutCallback_;
  DictionaryCallback paymentCallback_;
  Callback showSDKCallback_;
  Callback closeSDKCallback_;
  std::shared_ptr<const GameModel> gameModel_;
  std::shared_ptr<PaymentExtraDataProtocol> paymentExtraData_;
  std::shared_ptr<platform::ui::Window> atWindow_;
  std::shared_ptr<ATView> atView_;
  bool isPotrait_ = false;
  bool isSetup_ = false;
};

}  // namespace orvek
