/*
 * Implements the facade the game calls: a single shared instance, built by getInstance, subscribes
 * at creation to the kit's login, logout, payment and show/hide notifications, and forwards each
 * to whichever game callback is stored at that moment. setupWithWindow runs once, lays the
 * launcher overlay (atView_) over the given window and applies OrvekConfig.plist. The launcher and
 * screen methods then forward to that overlay and do nothing while it is absent. reloadMenu
 * replaces the overlay, so code holding atView_ across a call that can reach it keeps its own
 * reference. The purchase target and the extra-data object live here; login state is read from
 * UserData.
 */
#include "Orvek.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "Controller/APIHandler.h"
#include "Controller/ServerAddresses.h"
#include "Data/SDKConfig.h"
#include "Data/UserData.h"
#include "Utility/AppsFlyerUtility.h"
#include "Utility/EventNames.h"
#include "Utility/GooglePlusUtility.h"
#include "Utility/SetupReport.h"
#include "Utility/SingleInstance.h"
#include "Utility/StringHelper.h"
#include "Utility/XUtility.h"
#include "View/ATControl/ATButton.h"
#include "View/ATControl/ATMenu.h"
#include "View/ATView.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/packs/BlurredPopover.h"
#include "platform/services/Services.h"
#include "platform/ui/Color.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"

namespace orvek {

// Registration happens in init after make_shared, not in the constructor, because shared_from_this
// only works once a shared_ptr owns the object.
std::shared_ptr<Orvek> Orvek::getInstance() {
  return SingleInstance<Orvek>::get([] {
    auto facade = std::make_shared<Orvek>();
    facade->init();
    return facade;
  });
}

void Orvek::init() {
  auto& bus = platform::NotificationCenter::defaultCenter();
  const std::shared_ptr<Orvek> self = shared_from_this();
  const std::weak_ptr<Orvek> weak = self;
  // Each handler captures a weak pointer, so the notification center's handlers hold no strong
  // reference to the facade and do nothing once it is gone. The callback fields are read at
  // delivery time, so a callback set after init still runs.
  bus.addObserver(self, Event_CallbackToGameLogin, [weak](const platform::Notification& n) {
    if (auto facade = weak.lock()) {
      facade->handleCallbackToGameLogin(n.userInfo);
    }
  });
  bus.addObserver(self, Event_CallbackToGameLogout, [weak] {
    if (auto facade = weak.lock()) {
      facade->handleCallbackToGameLogout();
    }
  });
  bus.addObserver(self, Event_CallbackToGamePayment, [weak](const platform::Notification& n) {
    if (auto facade = weak.lock()) {
      facade->handleCallbackToGamePayment(n.userInfo);
    }
  });
  bus.addObserver(self, Event_handleShowSDK, [weak] {
    if (auto facade = weak.lock()) {
      facade->handleShowSDK();
    }
  });
  bus.addObserver(self, Event_handleHideSDK, [weak] {
    if (auto facade = weak.lock()) {
      facade->handleHideSDK();
    }
  });
}

// Forwarded as given; setupWithWindow calls this again with the plist's AppID and AppSecret,
// replacing values the game set earlier.
void Orvek::setAppID(std::string appID, std::string appKey) {
  APIHandler::getInstance()->setupAppID(std::move(appID), std::move(appKey));
}

void Orvek::setDomainDebug(bool debug) {
  APIHandler::getInstance()->setDebug(debug);
}

void Orvek::setPermissionFacebook(std::string permission) {
  // Stored on UserData, whose clearData empties it, so after a logout the scope stays "" until the
  // game calls this again.
  UserData::getInstance()->setFacebookPermission(std::move(permission));
}

void Orvek::setGoogleAnalyticsID(const std::string& trackingID) {
  const auto tracker = platform::services::Services::analytics()->tracker(trackingID);
  tracker->setScreenName("init");
  tracker->sendScreenView();
}

void Orvek::setACTConversionID(const std::string& conversionID, const std::string& andLabel,
                               const std::string& andValue) {
  const auto reporter = platform::services::Services::adConversionReporter();
  reporter->report(conversionID, andLabel, andValue, false);
  reporter->report(conversionID, andLabel, andValue, true);
}

void Orvek::setAppsFlyerDevKey(const std::string& devKey, const std::string& appID) {
  AppsFlyerUtility::setupWithDevKey(devKey, appID);
}

std::shared_ptr<platform::services::AttributionTracker> Orvek::getAppflyer() const {
  return AppsFlyerUtility::sharedTracker();
}

void Orvek::reloadMenu() {
  // Without a window from setupWithWindow or setAtWindow there is nothing to rebuild, and any
  // current overlay stays.
  if (!atWindow_) {
    return;
  }
  // Moving out leaves atView_ null until the new overlay is stored at the end; previous keeps the
  // old overlay alive while the new one takes over from it.
  std::shared_ptr<ATView> previous = std::move(atView_);
  if (previous) {
    // Detached before the new overlay registers: from here on only the new one reacts.
    previous->detach();
    previous->removeFromSuperview();
  }
  auto overlay = ATView::initWithViewController(atWindow_->rootViewController());
  if (previous) {
    // On the first build there is no old overlay, so there is nothing to take over.
    overlay->takeOverFrom(*previous);
  }
  const auto config = SDKConfig::getInstance();
  // The flag's meaning is inverted: YES shows the trade button.
  if (!config->isHiddenTradeButton()) {
    overlay->atMenu()->hideButtonWithTag(2);
    overlay->atMenu()->recalculateSize();
  }
  // An empty selected help image hides button 3; each hide is followed by recalculateSize so the
  // size matches the buttons left.
  if (config->helpIconYellowURL().empty()) {
    overlay->atMenu()->hideButtonWithTag(3);
    overlay->atMenu()->recalculateSize();
  }
  // Added only after both hides, so the overlay first appears with its final set of buttons.
  atWindow_->addSubview(overlay);
  atView_ = std::move(overlay);
}

// --- Set-up
// ---------------------------------------------------------------------------------------

namespace {

// The text of a configuration key; "" when it is missing or not text.
std::string configText(const platform::Value& config, std::string_view key) {
  // string() gives null when the key is absent or holds no text; for example, a number under
  // "AppID" yields "".
  const std::string* text = config[key].string();
  return text ? *text : std::string();
}

// The game's configuration file and where it was read from.
struct ConfigFile {
  std::filesystem::path path;
  platform::Value values;
};

// The game's configuration file; nothing, with the reason logged, when the main bundle has no
// such file or it is not a property list dictionary. The assertion that follows has a fixed text,
// which names neither the folder nor what was wrong with the file.
std::optional<ConfigFile> readConfigFile() {
  // Looked up only in the main bundle; a file anywhere else counts as missing.
  const auto path = platform::Bundle::main()->pathForResource("OrvekConfig", "plist");
  if (!path) {
    SetupReport::logError(SetupReport::missingFileProblem("OrvekConfig.plist"));
    return std::nullopt;
  }
  std::optional<platform::Value> read = platform::PropertyList::read(*path);
  // A readable property list whose root is an array still fails here and is logged as unreadable.
  if (!read || !read->isDictionary()) {
    SetupReport::logError(SetupReport::unreadableFileProblem(*path));
    return std::nullopt;
  }
  return ConfigFile{*path, std::move(*read)};
}

// Without its resource bundle the kit has no screens: set-up would go through and the login screen
// would silently never open. Says where the kit looked and how to point it at the bundle.
void checkResourceBundle() {
  if (XUtility::getInstance()->frameworkBundle()) {
    return;
  }
  // The list names the main bundle directory first, then each search directory; with folders A and
  // B it reads "<main>, A and its subfolders, B and its subfolders".
  std::string searched =
      platform::Log::outside(platform::Environment::mainBundleDirectory().string());
  for (const auto& folder : platform::Environment::bundleSearchDirectories()) {
    searched += ", " + platform::Log::outside(folder.string()) + " and its subfolders";
  }
  platform::Log::write(std::string("Orvek: error: the kit's resource bundle (a folder whose "
                                   "Info.plist has CFBundleIdentifier \"") +
                       XUtility::kBundleIdentifier + "\") was not found; looked in " + searched +
                       ". Its screens will not open. Ship the kit's resource bundle with the game "
                       "and name it, or the folder holding it, with "
                       "platform::Environment::setBundleSearchDirectories before set-up.");
}

// The account server needs the game's version with every request: its absence stops the game at
// the first one, so it is reported at set-up already, where the developer looks first.
void checkAppVersion() {
  // infoPlistProblem yields a message only when the key is absent; the appended text gives the
  // consequence and an example entry.
  if (const auto problem = SetupReport::infoPlistProblem("CFBundleVersion")) {
    SetupReport::logError(*problem +
                          "; the first request to the account server will stop the game, as "
                          "every request carries the game's version, for instance "
                          "<key>CFBundleVersion</key><string>1.0</string>.");
  }
}

}  // namespace

void Orvek::setupWithWindow(const std::shared_ptr<platform::ui::Window>& window,
                            bool usingFacebookSDK) {
  // The fonts load on every call, before the once-only guard below, so a repeated call still
  // reloads them.
  for (const char* font :
       {"SFUFuturaBook", "SFUFuturaHeavyOblique", "SFUFuturaObliqueTTF", "SFUFuturaBold"}) {
    XUtility::loadCustomFontName(font);
  }
  if (isSetup_) {
    return;
  }
  // Set before anything that can fail: a failed set-up is not retried.
  isSetup_ = true;
  // Both checks only log; set-up continues either way.
  checkResourceBundle();
  checkAppVersion();
  // Stored before the window and config steps, so it holds even when the config file is missing.
  SDKConfig::getInstance()->setIsUsingFacebookSDK(usingFacebookSDK);

  atWindow_ = window;
  // A null window skips the overlay: atWindow_ becomes null and the launcher and screen methods
  // then do nothing.
  if (window) {
    window->makeKeyAndVisible();
    atView_ = ATView::initWithViewController(window->rootViewController());
    window->addSubview(atView_);
    // The overlay and the root controller's view both get a clear background, so the game stays
    // visible beneath the overlay.
    atView_->setBackgroundColor(platform::ui::Color::clear());
    if (auto root = window->rootViewController()) {
      root->view()->setBackgroundColor(platform::ui::Color::clear());
    }
  }

  const std::optional<ConfigFile> file = readConfigFile();
  platform::Assertion::check(file.has_value(), kMissingConfigFile);
  // If the assertion returns, set-up stops here: no server addresses, app id or Google client id
  // are applied, and isSetup_ stays true.
  if (!file) {
    return;
  }
  const platform::Value& config = file->values;
  // Every key is checked even after one fails, so each missing key logs its own problem before its
  // assertion; a key that fails still reaches configText below and is passed on as "".
  for (const auto& [key, message] :
       {std::pair{"AppID", kMissingAppID}, std::pair{"AppSecret", kMissingAppSecret},
        std::pair{"AppStoreID", kMissingAppStoreID},
        std::pair{"GoogleSignIn_ClientID", kMissingGoogleClientID}}) {
    if (const auto problem = SetupReport::keyProblem(file->path, config, key)) {
      SetupReport::logError(*problem);
      platform::Assertion::fail(message);
    }
  }
  // The account-server client reads the addresses at each request, so they hold even when the
  // game made it earlier (setDomainDebug and the like before setup).
  ServerAddresses::applyConfiguration(config);
  // The app id and secret reach the account-server client only after the addresses are applied.
  setAppID(configText(config, "AppID"), configText(config, "AppSecret"));
  setGoogleSignInClientID(configText(config, "GoogleSignIn_ClientID"));
}

void Orvek::setGoogleSignInClientID(const std::string& clientID) {
  GooglePlusUtility::getInstance()->setClientID(clientID);
}

// --- Launcher and screens
// -------------------------------------------------------------------------

void Orvek::showButtonLauncherWithAnimation(bool animated) {
  // Before set-up, or without a window, there is no overlay and the call does nothing.
  if (!atView_) {
    return;
  }
  if (animated) {
    atView_->showATButtonWithAnimation();
  } else {
    atView_->showATButton();
  }
  // The enable flag is set after showing in both branches; hideButtonLauncherWithAnimation clears
  // it.
  atView_->setIsATButtonEnable(true);
}

void Orvek::hideButtonLauncherWithAnimation(bool animated) {
  if (!atView_) {
    return;
  }
  if (animated) {
    atView_->hideATButtonWithAnimation();
  } else {
    atView_->hideATButton();
  }
  atView_->setIsATButtonEnable(false);
}

void Orvek::setLauncherStickySide(int side) {
  if (atView_) {
    atView_->atButton()->setButtonStickySide(side);
  }
}

void Orvek::setBlurAlpha(int alpha) {
  // With no popover open there is no blur view, and the alpha is dropped rather than kept for
  // later.
  if (atView_ && atView_->popOver()) {
    atView_->popOver()->blurView()->setAlpha(alpha);
  }
}

void Orvek::potraitOnly(bool portrait) {
  if (atView_) {
    // Only the overlay is updated; isPotrait_ is unchanged, so a later isScreenRotateToPortrait
    // writes isPotrait_ back into the overlay.
    atView_->setIsScreenRotateToPortrait(portrait);
  }
}

bool Orvek::isScreenRotateToPortrait() {
  if (atView_) {
    atView_->setIsScreenRotateToPortrait(isPotrait_);
  }
  return isPotrait_;
}

void Orvek::showLoginScreen() {
  if (atView_) {
    atView_->showLoginScreen();
  }
}

void Orvek::showPaymentScreen() {
  if (atView_) {
    atView_->showPaymentScreen();
  }
}

void Orvek::showUserInfoScreen() {
  if (atView_) {
    atView_->showUserInfoScreen();
  }
}

void Orvek::showHistoryTrade() {
  if (atView_) {
    atView_->showHistoryTrade();
  }
}

void Orvek::showAssisstantScreen() {
  if (atView_) {
    atView_->showAssisstantScreen();
  }
}

bool Orvek::silentLogin() {
  // The overlay replaces itself through reloadMenu; it must outlive its own call.
  const std::shared_ptr<ATView> overlay = atView_;
  // Before set-up there is no overlay and the answer is false, the same as with no stored token.
  return overlay ? overlay->silentLogin() : false;
}

platform::Value Orvek::checkFacebookAccessToken() {
  // getFacebookInfo runs first and stores the token it found (or "") on UserData, so the test
  // below reads that fresh value: an expired token gives "", the web sign-in opens and nil is
  // returned.
  platform::Value info = getFacebookInfo();
  if (UserData::getInstance()->facebookToken().empty()) {
    if (atView_) {
      atView_->showFacebookLoginScreen();
    }
    return {};
  }
  return info;
}

void Orvek::shareFacebookWithImage(const std::shared_ptr<platform::ui::Image>& image) {
  if (atView_) {
    atView_->shareFacebookWithImage(image);
  }
}

bool Orvek::setPaymentInfo(std::string serverId, std::string andCharId, std::string andPayment) {
  // Example: ("s1", "", "p") returns false and leaves gameModel_ as it was; ("s1", "c9", "")
  // stores a target with an empty payment id.
  if (andCharId.empty() || serverId.empty()) {
    return false;
  }
  // The order changes here: createModelWithCharId takes the character id first and the server id
  // second.
  gameModel_ = GameModel::createModelWithCharId(std::move(andCharId), std::move(serverId),
                                                std::move(andPayment));
  return true;
}

platform::Value Orvek::getGameModel() const {
  return GameModel::convertToDictionary(gameModel_);
}

void Orvek::setPaymentExtraDataObject(std::shared_ptr<PaymentExtraDataProtocol> object) {
  paymentExtraData_ = std::move(object);
}

std::optional<std::string> Orvek::getPaymentExtraData() const {
  if (!paymentExtraData_) {
    return std::nullopt;
  }
  return paymentExtraData_->getPaymentExtraData();
}

void Orvek::buyItemWithGameOrder() {
  // An empty value goes as the request parameters, and the callback ignores the success flag; a
  // toast is posted only when the reply carries a "msg".
  APIHandler::getInstance()->processPaymentCoin(
      platform::Value(), [](bool /*success*/, const platform::Value& reply) {
        // The server's word is shown as it stands, for a refusal as for a success.
        const platform::Value& msg = reply["msg"];
        if (!msg.isNil()) {
          platform::NotificationCenter::defaultCenter().post(Event_ShowToast,
                                                             platform::Dictionary{{"msg", msg}});
        }
      });
}

std::int32_t Orvek::getExtraCoin() const {
  return UserData::getInstance()->extraCoin();
}

platform::Value Orvek::getFacebookInfo() {
  platform::Value info = APIHandler::getInstance()->getFacebookTokenAndUserId();
  // setDefaultIfNull turns a missing access_token, as in a nil info, into "", so an expired token
  // clears the stored one.
  UserData::getInstance()->setFacebookToken(StringHelper::setDefaultIfNull(info["access_token"]));
  return info;
}

void Orvek::handleLoginWithCompletion(DictionaryCallback completion) {
  // Each of these setters replaces the previous callback: only the latest one of each kind runs,
  // and an empty one makes that event do nothing.
  loginCallback_ = std::move(completion);
}
void Orvek::handleLogoutWithCompletion(Callback completion) {
  logoutCallback_ = std::move(completion);
}
void Orvek::handlePaymentWithCompletion(DictionaryCallback completion) {
  paymentCallback_ = std::move(completion);
}
void Orvek::handleShowSDKCompletion(Callback completion) {
  showSDKCallback_ = std::move(completion);
}
void Orvek::handleCloseSDKCompletion(Callback completion) {
  closeSDKCallback_ = std::move(completion);
}

void Orvek::handleCallbackToGameLogin(const platform::Value& payload) {
  if (loginCallback_) {
    loginCallback_(payload);
  }
}
void Orvek::handleCallbackToGameLogout() {
  if (logoutCallback_) {
    logoutCallback_();
  }
}
void Orvek::handleCallbackToGamePayment(const platform::Value& payload) {
  if (paymentCallback_) {
    paymentCallback_(payload);
  }
}
void Orvek::handleShowSDK() {
  // The show and hide notifications pass through handleShowSDKView and handleCloseSDKView, which
  // run the stored callback only if there is one.
  handleShowSDKView();
}
void Orvek::handleHideSDK() {
  handleCloseSDKView();
}
void Orvek::handleShowSDKView() {
  if (showSDKCallback_) {
    showSDKCallback_();
  }
}
void Orvek::handleCloseSDKView() {
  if (closeSDKCallback_) {
    closeSDKCallback_();
  }
}

}  // namespace orvek
