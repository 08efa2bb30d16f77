#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/View.h"

namespace platform::ui {
class BlurredPopover;
class Image;
class NavigationController;
class ViewController;
}  // namespace platform::ui

namespace orvek {

class ATButton;
class ATMenu;

// The launcher overlay: a transparent view as large as the screen, laid over the game's window.
// It carries the floating launcher button and its bar and lets every other touch through to the
// game; shows and hides the launcher; opens the kit's screens over the game's root controller
// (in a blurred popover or presented); shows the busy indicator and toasts the kit asks for on
// the bus; and reacts to logins, logouts, token expiry, social sign-in and the store.
//
// The facade owns one overlay at a time and replaces it after each login; a replaced overlay is
// detached first (it stops observing and gives up the store callback) and hands what outlives it
// (an open popover, a held store receipt, the screens its busy indicator blocks) to the new one.
// Main thread only.
class ATView : public platform::ui::View {
 public:
  enum State : int { kHidden = 0, kShown = 1 };
  static constexpr double kFadeDuration = 0.25;
  static constexpr double kToastDuration = 3.0;

  // Builds the overlay for the game's root controller: bar, button, bus registrations and the
  // store callback.
  static std::shared_ptr<ATView> initWithViewController(
      const std::shared_ptr<platform::ui::ViewController>& viewController);

  explicit ATView(const platform::ui::Rect& frame);
  ~ATView() override;
  std::string className() const override { return "ATView"; }
  // The overlay is its launcher button and bar, which are subviews.
  bool draw(platform::ui::Painter& /*painter*/,
            const platform::ui::Rect& /*bounds*/) const override {
    return true;
  }

  // Stops reacting: every bus registration goes and the store callback is dropped.
  void detach();
  // What must outlive a replaced overlay: its open popover, its held receipt and the screens its
  // busy indicator blocks.
  void takeOverFrom(ATView& previous);

  // Claims only the points on the launcher button; the rest reach the game.
  bool pointInside(platform::ui::Point point) const override;

  // --- Launcher ---------------------------------------------------------------------------------
  void showATButtonWithAnimation();
  void showATButton();
  void hideATButtonWithAnimation();
  void hideATButton();

  // --- Screens ----------------------------------------------------------------------------------
  void showLoginScreen();
  void showPaymentScreen();
  void showUserInfoScreen();
  void showHistoryTrade();
  void showAssisstantScreen();
  void showFacebookLoginScreen();

  // With a stored token: replaces this overlay (through the facade) and asks for the token
  // check. Returns whether a token was stored.
  bool silentLogin();
  // Opens the Facebook share sheet with the picture; nothing when the service is unavailable.
  void shareFacebookWithImage(const std::shared_ptr<platform::ui::Image>& image);

  // The top-most presented controller, from the key window's root.
  std::shared_ptr<platform::ui::ViewController> getTopController() const;

  // --- Accessors --------------------------------------------------------------------------------
  const std::shared_ptr<ATButton>& atButton() const { return atButton_; }
  const std::shared_ptr<ATMenu>& atMenu() const { return atMenu_; }
  const std::shared_ptr<platform::ui::BlurredPopover>& popOver() const { return popOver_; }
  std::shared_ptr<platform::ui::ViewController> viewController() const {
    return viewController_.lock();
  }
  int state() const { return state_; }
  bool isATButtonEnable() const { return isATButtonEnable_; }
  void setIsATButtonEnable(bool enable) { isATButtonEnable_ = enable; }
  bool isScreenRotateToPortrait() const { return isScreenRotateToPortrait_; }
  void setIsScreenRotateToPortrait(bool portrait) { isScreenRotateToPortrait_ = portrait; }
  const std::optional<std::string>& pendingReceipt() const { return pendingReceipt_; }
  // The screens the busy indicator blocks now (those still alive).
  std::vector<std::shared_ptr<platform::ui::ViewController>> loadingControllers() const;

 private:
  using Handler = void (ATView::*)(const platform::Notification&);

  void initMenu();
  void initButton();
  void initObserver();
  void observe(const char* name, Handler handler);

  // Screens.
  std::shared_ptr<platform::ui::NavigationController> makeNavigation(const char* identifier);
  // Shows the screen in a new popover, in place of any popover still showing.
  void showInPopover(const char* identifier, bool clearBackground);
  void presentModally(const char* identifier, bool clearBackground);
  void hideLauncherForScreen();

  // Bus handlers.
  void processFacebookLogin(const platform::Notification& notification);
  void processGooglePlusLogin(const platform::Notification& notification);
  void processBuyIAP(const platform::Notification& notification);
  void processFinishTransactionIAP(const platform::Notification& notification);
  void processShowLoadingView(const platform::Notification& notification);
  void processHideLoadingView(const platform::Notification& notification);
  void proccessShowAlert(const platform::Notification& notification);
  void proccessShowToast(const platform::Notification& notification);
  void hideButtonTrade(const platform::Notification& notification);
  void onExpandATButton(const platform::Notification& notification);
  void handleCloseVC(const platform::Notification& notification);
  void handleLoginSuccess(const platform::Notification& notification);
  void handleLogoutSuccess(const platform::Notification& notification);
  void handleTokenExpired(const platform::Notification& notification);
  void handlePaymentConfigSuccess(const platform::Notification& notification);

  // Reactions.
  void signOutSocial(std::int64_t loginType);
  void endSession(std::int64_t loginType);
  void dismissPresentedByRoot();
  void logoutFacebook();
  void handleStoreResult(std::int64_t status, const std::optional<std::string>& data);

  std::shared_ptr<ATButton> atButton_;
  std::shared_ptr<ATMenu> atMenu_;
  std::weak_ptr<platform::ui::ViewController> viewController_;
  std::shared_ptr<platform::ui::BlurredPopover> popOver_;
  // Every screen the busy indicator blocks, so that one hide gives input back to all of them.
  std::vector<std::weak_ptr<platform::ui::ViewController>> loadingControllers_;
  std::optional<std::string> pendingReceipt_;
  int state_ = kShown;
  // Bumped by every show or hide, so that a fade that was overtaken does not finish.
  std::uint64_t fadeGeneration_ = 0;
  // A purchase this overlay started waits for the store; its busy indicator goes when the store
  // reports a failure or a deferral.
  bool awaitingPurchase_ = false;
  bool isATButtonEnable_ = true;
  bool isScreenRotateToPortrait_ = false;
  bool detached_ = false;
};

}  // namespace orvek
