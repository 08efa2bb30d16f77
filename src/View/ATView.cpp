#include "View/ATView.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "Controller/APIHandler.h"
#include "Data/IAPData.h"
#include "Data/SDKConfig.h"
#include "Data/UserData.h"
#include "Orvek.h"
#include "Utility/AppsFlyerUtility.h"
#include "Utility/EventNames.h"
#include "Utility/FacebookUtility.h"
#include "Utility/GooglePlusUtility.h"
#include "Utility/IAPUtility.h"
#include "Utility/XUtility.h"
#include "View/ATControl/ATButton.h"
#include "View/ATControl/ATMenu.h"
#include "View/Screen/VCBase.h"
#include "platform/foundation/HTTPCookieStorage.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/packs/ActivityOverlay.h"
#include "platform/packs/BlurredPopover.h"
#include "platform/packs/KeyboardManager.h"
#include "platform/packs/Toast.h"
#include "platform/services/AttributionTracker.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/ComposeViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace orvek {

using platform::Notification;
using platform::Value;
using platform::ui::ViewController;

namespace {

void post(const char* name, Value payload = {}) {
  platform::NotificationCenter::defaultCenter().post(name, std::move(payload));
}

constexpr int kTagUserInfo = 1;
constexpr int kTagTrade = 2;
constexpr int kTagHelp = 3;

constexpr std::int64_t kLoginTypeFacebook = 4;
constexpr std::int64_t kLoginTypeGoogle = 5;

// What a social client's login report leads to: the player's identity goes to the account
// server as a social login; an error or a cancel only takes the busy indicator down.
std::function<void(std::int64_t, const std::optional<platform::Dictionary>&)> socialLoginReport(
    std::int64_t loginType) {
  return [loginType](std::int64_t status, const std::optional<platform::Dictionary>& result) {
    if (status == 0 && result) {
      const Value info(*result);
      platform::Dictionary login{{"loginType", loginType},
                                 {"openId", info["id"]},
                                 {"openName", info["name"]},
                                 {"openEmail", info["email"]},
                                 {"openAvatar", info["url"]}};
      // Only the Facebook client hands over a token.
      if (const Value& token = info["accessToken"]; !token.isNil()) {
        login.emplace("accessToken", token);
      }
      post(Request_SocialLogin, std::move(login));
    } else if (status == 1 || status == 2) {
      post(Event_HideLoadingView);
    }
  };
}

}  // namespace

ATView::ATView(const platform::ui::Rect& frame) : View(frame) {}

ATView::~ATView() {
  // The store callback holds this overlay weakly, so a dead one is never called; only the bus
  // registrations are dropped here, so that a newer overlay's callback stays.
  platform::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
}

std::shared_ptr<ATView> ATView::initWithViewController(
    const std::shared_ptr<ViewController>& viewController) {
  auto view = std::make_shared<ATView>(platform::ui::Screen::main().bounds());
  view->setBackgroundColor(platform::ui::Color::clear());
  view->viewController_ = viewController;
  if (viewController) {
    viewController->view()->setBackgroundColor(platform::ui::Color::clear());
  }
  view->initMenu();
  view->initButton();
  view->initObserver();
  return view;
}

void ATView::initMenu() {
  // One switch for the whole application: the game's own fields are covered too.
  platform::ui::KeyboardManager::shared().setEnabled(true);
  atMenu_ = ATMenu::create();
  addSubview(atMenu_);
  // The bar is never expanded, so these actions are unreachable from the screen; they open the
  // screens their icons stand for, as the facade's openers do.
  std::weak_ptr<ATView> weak = selfAs<ATView>();
  auto open = [weak](void (ATView::*opener)()) {
    return [weak, opener](const std::shared_ptr<platform::ui::View>&) {
      if (auto self = weak.lock()) {
        ((*self).*opener)();
      }
    };
  };
  atMenu_->addButtonWithNormal("ATMenuUserInfoNormal", "ATMenuUserInfoSelected",
                               open(&ATView::showUserInfoScreen), kTagUserInfo);
  const auto config = SDKConfig::getInstance();
  atMenu_->addButtonWithURLNormal(config->helpIconGray(), config->helpIconYellowURL(),
                                  open(&ATView::showAssisstantScreen), kTagHelp);
  atMenu_->addButtonWithNormal("chargeButton", "chargedButton", open(&ATView::showHistoryTrade),
                               kTagTrade);
  atMenu_->recalculateSize();
}

void ATView::initButton() {
  atButton_ = ATButton::create();
  // Joining the overlay snaps the button to its edge.
  addSubview(atButton_);
}

void ATView::observe(const char* name, Handler handler) {
  std::weak_ptr<ATView> weak = selfAs<ATView>();
  platform::NotificationCenter::defaultCenter().addObserver(
      std::shared_ptr<const void>(selfAs<ATView>()), name,
      [weak, handler](const Notification& notification) {
        // Held for the whole handler: a reaction may replace this overlay (silent login).
        if (auto self = weak.lock(); self && !self->detached_) {
          ((*self).*handler)(notification);
        }
      });
}

void ATView::initObserver() {
  observe(Request_FacebookLogin, &ATView::processFacebookLogin);
  observe(Request_GooglePlusLogin, &ATView::processGooglePlusLogin);
  observe(Request_BuyIAP, &ATView::processBuyIAP);
  observe(Request_FinishTransactionIAP, &ATView::processFinishTransactionIAP);
  observe(Event_ShowLoadingView, &ATView::processShowLoadingView);
  observe(Event_HideLoadingView, &ATView::processHideLoadingView);
  observe(Event_ShowAlertView, &ATView::proccessShowAlert);
  observe(Event_ShowToast, &ATView::proccessShowToast);
  observe(Event_HideTradeButton, &ATView::hideButtonTrade);
  observe(Event_ATButtonExpand, &ATView::onExpandATButton);
  observe(Event_ATCloseVC, &ATView::handleCloseVC);
  observe(Response_Login_Success, &ATView::handleLoginSuccess);
  observe(Response_Logout_Success, &ATView::handleLogoutSuccess);
  observe(Event_TokenExpired, &ATView::handleTokenExpired);
  observe(Response_PaymentConfig_Success, &ATView::handlePaymentConfigSuccess);
  observe(Response_UpdateInfo_Success, &ATView::proccessShowToast);
  observe(Response_UpdateInfo_Fail, &ATView::proccessShowToast);

  std::weak_ptr<ATView> weak = selfAs<ATView>();
  IAPUtility::getInstance()->setCallback(
      [weak](std::int64_t status, const std::optional<std::string>& data) {
        if (auto self = weak.lock(); self && !self->detached_) {
          self->handleStoreResult(status, data);
        }
      });
}

void ATView::detach() {
  if (detached_) {
    return;
  }
  detached_ = true;
  platform::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
  // The replacement sets its own callback right after.
  IAPUtility::getInstance()->setCallback({});
}

void ATView::takeOverFrom(ATView& previous) {
  // A popover the old overlay opened (the game may open the main panel from its login
  // callback) must still close when its screen posts "evt_ATCloseVC".
  if (!popOver_ && previous.popOver_ && previous.popOver_->isShowing()) {
    popOver_ = previous.popOver_;
    // A new overlay starts with the launcher shown; over an open popover a tap on it would open
    // a second one and leave this one without a way to close.
    hideATButton();
  }
  previous.popOver_.reset();
  // A receipt that arrived while nobody was logged in is sent after the next login, whichever
  // overlay sees it.
  if (!pendingReceipt_) {
    pendingReceipt_ = std::move(previous.pendingReceipt_);
  }
  previous.pendingReceipt_.reset();
  for (auto& blocked : previous.loadingControllers_) {
    loadingControllers_.push_back(std::move(blocked));
  }
  previous.loadingControllers_.clear();
  awaitingPurchase_ = awaitingPurchase_ || previous.awaitingPurchase_;
}

bool ATView::pointInside(platform::ui::Point point) const {
  return atButton_ && atButton_->frame().contains(point);
}

// --- Launcher ----------------------------------------------------------------------------------

void ATView::showATButton() {
  ++fadeGeneration_;
  platform::ui::ViewAnimation::cancelAnimations(*this);
  setAlpha(1);
  atButton_->setUserInteractionEnabled(true);
  state_ = kShown;
}

void ATView::hideATButton() {
  ++fadeGeneration_;
  platform::ui::ViewAnimation::cancelAnimations(*this);
  setAlpha(0);
  atButton_->setUserInteractionEnabled(false);
  state_ = kHidden;
}

void ATView::showATButtonWithAnimation() {
  const std::uint64_t generation = ++fadeGeneration_;
  std::weak_ptr<ATView> weak = selfAs<ATView>();
  platform::ui::ViewAnimation::animate(
      kFadeDuration,
      [weak] {
        if (auto self = weak.lock()) {
          self->setAlpha(1);
        }
      },
      [weak, generation](bool finished) {
        auto self = weak.lock();
        // Only the fade that ran to its end brings the launcher back: one overtaken by a hide or
        // an opened screen must not.
        if (!self || !finished || generation != self->fadeGeneration_) {
          return;
        }
        self->atButton_->setUserInteractionEnabled(true);
        self->state_ = kShown;
      });
}

void ATView::hideATButtonWithAnimation() {
  ++fadeGeneration_;
  atButton_->setUserInteractionEnabled(false);
  std::weak_ptr<ATView> weak = selfAs<ATView>();
  platform::ui::ViewAnimation::animate(kFadeDuration, [weak] {
    if (auto self = weak.lock()) {
      self->setAlpha(0);
    }
  });
  state_ = kHidden;
}

// --- Screens -----------------------------------------------------------------------------------

std::shared_ptr<platform::ui::NavigationController> ATView::makeNavigation(const char* identifier) {
  auto screen = XUtility::getInstance()->getViewController(identifier);
  if (!screen) {
    platform::Log::write(std::string("ATView: no screen \"") + identifier + "\" to open");
    return nullptr;
  }
  auto navigation = platform::ui::NavigationController::withRoot(screen);
  navigation->setNavigationBarHidden(true, false);
  if (auto base = std::dynamic_pointer_cast<VCBase>(screen)) {
    base->setRefNavController(navigation);
  }
  return navigation;
}

void ATView::hideLauncherForScreen() {
  // Whether or not a fade-in is still running: the fade is cancelled with the rest, so the
  // launcher cannot come back over the screen that just opened.
  hideATButton();
}

void ATView::showInPopover(const char* identifier, bool clearBackground) {
  auto navigation = makeNavigation(identifier);
  auto host = viewController();
  if (!navigation || !host) {
    return;
  }
  if (clearBackground) {
    navigation->view()->setBackgroundColor(platform::ui::Color::clear());
  }
  // Only the popover held here is closed by "evt_ATCloseVC": one left showing under a new one
  // could never be closed again.
  if (popOver_) {
    popOver_->dismiss();
  }
  popOver_ = std::make_shared<platform::ui::BlurredPopover>(navigation);
  popOver_->showIn(host);
  post(Event_handleShowSDK);
  hideLauncherForScreen();
}

void ATView::presentModally(const char* identifier, bool clearBackground) {
  auto navigation = makeNavigation(identifier);
  auto host = viewController();
  if (!navigation || !host) {
    return;
  }
  if (clearBackground) {
    navigation->view()->setBackgroundColor(platform::ui::Color::clear());
  }
  post(Event_handleShowSDK);
  host->presentViewController(navigation, true);
  hideLauncherForScreen();
}

void ATView::showLoginScreen() {
  showInPopover("VCLogin1", true);
}

void ATView::showPaymentScreen() {
  showInPopover("MainViewController", false);
}

void ATView::showUserInfoScreen() {
  atButton_->setIsOpen(false);
  presentModally("VCUpdateInfo", false);
}

void ATView::showHistoryTrade() {
  atButton_->setIsOpen(false);
  presentModally("VCHistoryTrade", false);
}

void ATView::showAssisstantScreen() {
  atButton_->setIsOpen(false);
  presentModally("VCAssistance", false);
}

void ATView::showFacebookLoginScreen() {
  isScreenRotateToPortrait_ = true;
  presentModally("FacebookLoginViewController", true);
}

bool ATView::silentLogin() {
  // The facade replaces this overlay below; keep it alive until this call returns.
  auto self = selfAs<ATView>();
  const bool valid = APIHandler::getInstance()->isAccessTokenValid();
  if (valid) {
    Orvek::getInstance()->reloadMenu();
    post(Request_UserInfo);
  }
  return valid;
}

void ATView::shareFacebookWithImage(const std::shared_ptr<platform::ui::Image>& image) {
  using platform::ui::ComposeViewController;
  auto sheet = ComposeViewController::composeViewControllerForServiceType(
      ComposeViewController::kServiceTypeFacebook);
  auto host = viewController();
  if (!sheet || !host) {
    return;
  }
  sheet->view()->setBackgroundColor(platform::ui::Color::greenColor());
  sheet->setInitialText("");
  std::weak_ptr<ComposeViewController> weakSheet = sheet;
  // The sheet may finish on another thread; it is closed from the main queue.
  sheet->setCompletionHandler([weakSheet](ComposeViewController::Result) {
    platform::RunLoop::main().post([weakSheet] {
      if (auto strong = weakSheet.lock()) {
        strong->dismissViewController(false);
      }
    });
  });
  sheet->addImage(image);
  host->presentViewController(sheet, true);
}

std::shared_ptr<ViewController> ATView::getTopController() const {
  const auto window = platform::ui::Application::shared().keyWindow();
  return window ? window->topPresentedViewController() : nullptr;
}

std::vector<std::shared_ptr<ViewController>> ATView::loadingControllers() const {
  std::vector<std::shared_ptr<ViewController>> alive;
  for (const auto& weak : loadingControllers_) {
    if (auto controller = weak.lock()) {
      alive.push_back(controller);
    }
  }
  return alive;
}

// --- Bus handlers: busy indicator, toasts, bar, launcher tap, close --------------------------

void ATView::processShowLoadingView(const Notification& /*notification*/) {
  auto top = getTopController();
  if (!top) {
    return;
  }
  auto view = top->view();
  view->setUserInteractionEnabled(false);
  platform::ui::ActivityOverlay::show(view);
  const bool known = std::any_of(loadingControllers_.begin(), loadingControllers_.end(),
                                 [&](const auto& weak) { return weak.lock() == top; });
  if (!known) {
    loadingControllers_.push_back(top);
  }
}

void ATView::processHideLoadingView(const Notification& /*notification*/) {
  // Every screen the indicator went on gets its input back, not only the last one: a screen
  // left without input could never be used again.
  for (const auto& controller : loadingControllers()) {
    auto view = controller->view();
    view->setUserInteractionEnabled(true);
    platform::ui::ActivityOverlay::hide(view);
  }
  loadingControllers_.clear();
}

void ATView::proccessShowToast(const Notification& notification) {
  const Value& payload = notification.userInfo;
  if (payload.isAbsent()) {
    return;
  }
  const Value& message = payload["msg"];
  if (message.isAbsent()) {
    return;
  }
  auto top = getTopController();
  if (!top) {
    return;
  }
  const std::string text = message.isString() ? *message.string() : message.description();
  platform::ui::Toast::show(top->view(), text, kToastDuration);
}

void ATView::proccessShowAlert(const Notification& notification) {
  const Value& payload = notification.userInfo;
  if (payload.isAbsent() || payload["msg"].isAbsent()) {
    return;
  }
  post(Event_ShowToast, platform::Dictionary{{"msg", payload["msg"]}});
}

void ATView::hideButtonTrade(const Notification& /*notification*/) {
  atMenu_->hideButtonWithTag(kTagTrade);
  atMenu_->recalculateSize();
}

void ATView::onExpandATButton(const Notification& /*notification*/) {
  if (state_ == kHidden) {
    return;
  }
  if (!UserData::getInstance()->isLogin()) {
    showLoginScreen();
  } else {
    showPaymentScreen();
  }
  atButton_->setIsOpen(false);
}

void ATView::handleCloseVC(const Notification& /*notification*/) {
  if (popOver_) {
    popOver_->dismiss();
    popOver_.reset();
  }
  if (isATButtonEnable_) {
    showATButtonWithAnimation();
  }
  post(Event_handleHideSDK);
}

// --- Account reactions ---------------------------------------------------------------------------

void ATView::dismissPresentedByRoot() {
  auto root = viewController();
  if (root && root->presentedViewController()) {
    root->dismissViewController(true);
  }
}

void ATView::handleLoginSuccess(const Notification& /*notification*/) {
  dismissPresentedByRoot();
  if (auto tracker = AppsFlyerUtility::sharedTracker()) {
    tracker->trackAppLaunch();
  }
  const auto user = UserData::getInstance();
  platform::Dictionary login{{"userID", user->userId()},
                             {"username", user->userName()},
                             {"accessToken", APIHandler::getInstance()->accessToken()}};
  APIHandler::getInstance()->processSDKConfigCallBack(Value(), [](bool, const Value&) {});
  popOver_.reset();
  post(Event_CallbackToGameLogin, std::move(login));
  post(Request_PaymentConfig);
  if (pendingReceipt_ && !pendingReceipt_->empty()) {
    const std::string receipt = std::move(*pendingReceipt_);
    pendingReceipt_.reset();
    post(Request_PaymentIAP, platform::Dictionary{{"receiptData", receipt}});
  }
}

void ATView::logoutFacebook() {
  UserData::getInstance()->setFacebookToken("");
  platform::HTTPCookieStorage::shared().deleteAllCookies();
}

void ATView::signOutSocial(std::int64_t loginType) {
  if (loginType == kLoginTypeFacebook) {
    if (SDKConfig::getInstance()->isUsingFacebookSDK()) {
      FacebookUtility::getInstance()->logOut();
    } else {
      logoutFacebook();
    }
  } else if (loginType == kLoginTypeGoogle) {
    GooglePlusUtility::getInstance()->logOut();
  }
}

void ATView::endSession(std::int64_t loginType) {
  signOutSocial(loginType);
  UserData::getInstance()->clearData();
  APIHandler::getInstance()->clearAccessToken();
  post(Event_ATCloseVC);
  dismissPresentedByRoot();
}

void ATView::handleLogoutSuccess(const Notification& notification) {
  // The player data is already cleared when the logout reply is handled, so the type of the
  // login that ends travels with the response; without it, what is still stored is used.
  const Value& carried = notification.userInfo["loginType"];
  const std::int64_t loginType =
      carried.isNumber() ? carried.integerValue() : UserData::getInstance()->loginType();
  auto self = selfAs<ATView>();
  endSession(loginType);
  post(Event_CallbackToGameLogout);
}

void ATView::handleTokenExpired(const Notification& /*notification*/) {
  auto self = selfAs<ATView>();
  endSession(UserData::getInstance()->loginType());
  auto navigation = makeNavigation("VCLogin1");
  post(Event_handleShowSDK);
  if (auto root = viewController(); root && navigation) {
    // Not in a popover, and the launcher stays as it is.
    root->presentViewController(navigation, false);
  }
  post(Event_CallbackToGameLogout);
}

void ATView::processFacebookLogin(const Notification& /*notification*/) {
  FacebookUtility::getInstance()->loginWithCompletion(socialLoginReport(kLoginTypeFacebook));
}

void ATView::processGooglePlusLogin(const Notification& /*notification*/) {
  GooglePlusUtility::getInstance()->loginWithCompletion(socialLoginReport(kLoginTypeGoogle));
}

// --- Store reactions ---------------------------------------------------------------------------

void ATView::handleStoreResult(std::int64_t status, const std::optional<std::string>& data) {
  const bool waited = awaitingPurchase_;
  awaitingPurchase_ = false;
  if (status == IAPUtility::kStatusPurchased && data) {
    if (UserData::getInstance()->isLogin()) {
      // The receipt's reply hides the busy indicator.
      post(Request_PaymentIAP, platform::Dictionary{{"receiptData", *data}});
      return;
    }
    pendingReceipt_ = *data;
  }
  // Nothing goes to the server now, so nothing would take the indicator of the purchase down.
  if (waited) {
    post(Event_HideLoadingView);
  }
}

void ATView::handlePaymentConfigSuccess(const Notification& /*notification*/) {
  IAPUtility::getInstance()->setupWithListPackages(IAPData::getInstance()->getListIAPPackageID());
}

void ATView::processBuyIAP(const Notification& notification) {
  const Value& payload = notification.userInfo;
  if (payload.isAbsent()) {
    return;
  }
  post(Event_ShowLoadingView);
  awaitingPurchase_ = true;
  IAPUtility::getInstance()->buyWithPackageName(payload["productId"].textOrEmpty());
}

void ATView::processFinishTransactionIAP(const Notification& notification) {
  const Value& payload = notification.userInfo;
  if (payload.isAbsent()) {
    return;
  }
  auto self = selfAs<ATView>();
  if (const auto* ids = payload["data"]["data"].list()) {
    for (const Value& id : *ids) {
      if (id.isString()) {
        IAPUtility::getInstance()->finishTransaction(*id.string());
      }
    }
  }
  post(Event_ATCloseVC);
  dismissPresentedByRoot();
  post(Event_CallbackToGamePayment, payload);
}

}  // namespace orvek
