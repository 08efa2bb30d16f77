/*
 * Drives the launcher overlay and its account flows from the game's side. Touches go through a UI
 * driver, notifications go on the default center, and fake server replies are queued with
 * server().answer. The tests cover tapping the launcher in each login state, token expiry, a
 * Facebook logout, a receipt held until a silent login completes, and a password login that
 * replaces the overlay. Ordering is checked by filtering bus names with namesAmong and by reading
 * the game callbacks logged in calls_.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "integration/launcher/LauncherRoadFixture.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/HTTPCookieStorage.h"
#include "platform/packs/BlurredPopover.h"
#include "platform/ui/NavigationController.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::Value;
using platform::ui::TouchPhase;
using Names = std::vector<std::string>;

// Status 1 marks an accepted reply. The same body answers both check_token and login.
const Value kLoginReply = Dictionary{
    {"status", 1}, {"msg", ""}, {"accessToken", "tok-abc"}, {"id", "42"}, {"username", "player"}};

class LauncherRoadTest : public LauncherRoadFixture {};

// The first touch snaps, the second opens by the login state; closing brings it back.
TEST_F(LauncherRoadTest, LauncherTapOpensByLoginStateAndCloseBringsItBack) {
  recordGameCallbacks();
  platform::ui::testing::Driver driver(window_);
  // A began touch and an ended touch at the centre of the button's frame make one tap.
  auto tap = [&] {
    const auto p = overlay()->atButton()->frame().center();
    driver.touch(TouchPhase::Began, p);
    driver.touch(TouchPhase::Ended, p);
  };
  tap();
  // The first tap only snaps the button into place and posts nothing.
  EXPECT_TRUE(bus().names().empty());
  tap();
  ASSERT_TRUE(overlay()->popOver());
  auto screen = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      overlay()->popOver()->contentViewController());
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->topViewController()->className(), "VCLogin") << "the login screen";
  // While the popover is open, the launcher button is hidden.
  EXPECT_EQ(overlay()->state(), ATView::kHidden);
  EXPECT_EQ(bus().names(), (Names{Event_ATButtonExpand, Event_handleShowSDK}));

  platform::NotificationCenter::defaultCenter().post(Event_ATCloseVC);
  // The run loop advances by the fade duration so that closing finishes before the popover and
  // state are read.
  platform::RunLoop::main().advance(ATView::kFadeDuration);
  EXPECT_EQ(overlay()->popOver(), nullptr);
  EXPECT_EQ(overlay()->state(), ATView::kShown);
  EXPECT_EQ(calls_, (Names{"shown", "closed"}));

  // After a login, the same tap opens the main panel instead of the login screen.
  logInPlayer(UserData::kLoginTypeAccount);
  tap();
  ASSERT_TRUE(overlay()->popOver());
  EXPECT_EQ(
      overlay()->popOver()->contentViewController()->childViewControllers().front()->className(),
      "MainViewController")
      << "the main panel";
}

// An expired token ends the login, reopens the login screen modally and tells the game.
TEST_F(LauncherRoadTest, TokenExpiryClosesShowsLoginAndLogsOut) {
  logInPlayer(UserData::kLoginTypeFacebook);
  UserData::getInstance()->setFacebookToken("fb-in-use");
  recordGameCallbacks();
  // The panel is opened first, then calls_ and the bus are cleared, so only what the expiry causes
  // is checked.
  Orvek::getInstance()->showPaymentScreen();
  calls_.clear();
  bus().clear();
  // A status of -1 from check_token is what ends the session here.
  server().answer("check_token", Answer::json(Dictionary{{"status", -1}, {"msg", "Hết phiên"}}));

  // The open panel asks the server for its own data too: wait for the token check itself.
  post(Request_UserInfo);
  // A reply count would also count the open panel's own requests, so the wait looks for the
  // check_token line in the log instead.
  ASSERT_TRUE(platform::RunLoop::main().runUntil(
      [&] { return log().count("\"check_token\" replied") > 0; }, 10));

  // Each expected name appears once, so equality pins the order: the screen closes, the login
  // screen is shown, the game is told of the logout, and the toast comes last.
  EXPECT_EQ(namesAmong({Event_TokenExpired, Event_ATCloseVC, Event_handleHideSDK,
                        Event_handleShowSDK, Event_CallbackToGameLogout, Event_ShowToast}),
            (Names{Event_TokenExpired, Event_ATCloseVC, Event_handleHideSDK, Event_handleShowSDK,
                   Event_CallbackToGameLogout, Event_ShowToast}));
  EXPECT_EQ(calls_, (Names{"closed", "shown", "logout"}));
  EXPECT_EQ(overlay()->popOver(), nullptr);
  auto login = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      rootController_->presentedViewController());
  ASSERT_TRUE(login);
  EXPECT_FALSE(login->isBeingPresented()) << "presented without animation";
  EXPECT_EQ(UserData::getInstance()->facebookToken(), "") << "signed out of the ending login";
  EXPECT_FALSE(UserData::getInstance()->isLogin());
  EXPECT_EQ(APIHandler::getInstance()->accessToken(), "");
  // The run loop advances one second so that any delayed hide would already have happened before
  // the state is read.
  platform::RunLoop::main().advance(1.0);
  EXPECT_EQ(overlay()->state(), ATView::kShown) << "the launcher is not hidden";
}

class FacebookClientLogoutRoadTest : public LauncherRoadFixture {
 protected:
  bool usingFacebookSDK() const override { return true; }
};

// Logout with the Facebook client in use: the ending login's type picks the sign-out.
TEST_F(FacebookClientLogoutRoadTest, LogoutSignsOutOfTheFacebookClient) {
  logInPlayer(UserData::kLoginTypeFacebook);
  recordGameCallbacks();
  server().answer("logout", Answer::json(Dictionary{{"status", 1}}));

  // usingFacebookSDK is true here and the login type is Facebook, so the logout goes through the
  // fake Facebook client exactly once.
  postAndWait(Request_Logout);

  EXPECT_EQ(facebook_->logOuts(), 1u);
  EXPECT_EQ(namesAmong({Event_HideLoadingView, Response_Logout_Success, Event_ATCloseVC,
                        Event_handleHideSDK, Event_CallbackToGameLogout}),
            (Names{Event_HideLoadingView, Response_Logout_Success, Event_ATCloseVC,
                   Event_handleHideSDK, Event_CallbackToGameLogout}));
  EXPECT_EQ(calls_, (Names{"closed", "logout"}));
  // The stored access token is cleared, but the stored login type is kept.
  EXPECT_EQ(platform::SecureStore::shared().get("accessToken"), "");
  EXPECT_EQ(platform::UserDefaults::standard().integerForKey("loginType"),
            UserData::kLoginTypeFacebook)
      << "the stored type stays";
}

// A receipt held while logged out survives silentLogin's overlay replacement and
// is sent once after the login; the accepted reply finishes the purchase and pays the game.
TEST_F(LauncherRoadTest, ReceiptHeldUntilLoginAcrossSilentLoginThenPaid) {
  recordGameCallbacks();
  // No one is logged in yet, so a purchase gets no further than the store and a receipt held on
  // the overlay.
  IAPUtility::getInstance()->setupWithListPackages(std::vector<std::string>{"gold"});
  platform::RunLoop::main().runUntilIdle();
  platform::NotificationCenter::defaultCenter().post(Request_BuyIAP,
                                                     Dictionary{{"productId", "gold"}});
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(store_->addedPayments().size(), 1u);
  EXPECT_FALSE(bus().saw(Request_PaymentIAP));
  EXPECT_TRUE(rootController_->view()->isUserInteractionEnabled())
      << "nothing was sent, so the busy indicator went";
  // The receipt waits on the overlay until a login completes.
  ASSERT_TRUE(overlay()->pendingReceipt());

  Orvek::getInstance()->setPaymentInfo("s1", "c1", "p1");
  server().answer("check_token", Answer::json(kLoginReply));
  server().answer(
      "payment_4",
      Answer::json(Dictionary{
          {"status", 1}, {"msg", "ok"}, {"coin", "250"}, {"data", platform::List{"gold"}}}));
  // A stored token gives silentLogin something to check, and check_token is answered with
  // kLoginReply.
  APIHandler::getInstance()->setAccessToken("stored-tok", 0);
  bus().clear();
  const std::size_t before = handledReplies();
  EXPECT_TRUE(Orvek::getInstance()->silentLogin());
  waitForReplies(before + 1);  // check_token
  // The held receipt leads to exactly one payment request, even though silentLogin replaces the
  // overlay.
  EXPECT_EQ(namesAmong({Request_PaymentIAP}).size(), 1u);
  ASSERT_TRUE(platform::RunLoop::main().runUntil(
      [&] { return server().count("payment_4") == 1 && bus().saw(Event_CallbackToGamePayment); },
      10));
  // kReceiptBytes encode to Base64 containing + and /, so any escaping of them on the way would
  // fail this comparison.
  EXPECT_EQ(server().last("payment_4").field("receiptData"),
            platform::Crypto::base64Encode(kReceiptBytes));
  EXPECT_EQ(store_->finishedTransactions().size(), 1u);
  // The reply's coin string "250" ends up as the integer 250.
  EXPECT_EQ(UserData::getInstance()->extraCoin(), 250);
  EXPECT_EQ(calls_.back(), "payment");
  EXPECT_EQ(payment_["data"]["msg"], Value("ok"));
  EXPECT_FALSE(overlay()->pendingReceipt());
}

// A password login as the launcher sees it: the reply closes the screen, tells the game, asks for
// the configuration and the catalogue, then replaces the overlay.
TEST_F(LauncherRoadTest, PasswordLoginTellsTheGameAndReplacesTheOverlay) {
  recordGameCallbacks();
  Value loginPayload;
  // The completion is registered again here so the test can keep the login payload as well as the
  // call name.
  Orvek::getInstance()->handleLoginWithCompletion([&](const Value& payload) {
    calls_.push_back("login");
    loginPayload = payload;
  });
  const std::size_t beforeScreen = handledReplies();
  Orvek::getInstance()->showLoginScreen();
  // The login screen refreshes the configuration as it opens; its reply is not the login's.
  waitForReplies(beforeScreen + 1);
  // The old overlay is kept so the test can check that the login replaced and detached it.
  const auto before = overlay();
  calls_.clear();
  bus().clear();
  server().answer("login", Answer::json(kLoginReply));
  const std::size_t replies = handledReplies();
  platform::NotificationCenter::defaultCenter().post(Event_ShowLoadingView);
  platform::NotificationCenter::defaultCenter().post(
      Request_Login, Dictionary{{"loginType", 0}, {"loginName", "player"}, {"password", "pw"}});
  waitForReplies(replies + 1);

  // Request_PaymentIAP is in the filter but not in the result, because no receipt is held and so
  // no purchase request may follow the login.
  EXPECT_EQ(namesAmong({Event_HideLoadingView, Event_ATCloseVC, Event_handleHideSDK,
                        Response_Login_Success, Event_CallbackToGameLogin, Request_PaymentConfig,
                        Request_PaymentIAP}),
            (Names{Event_HideLoadingView, Event_ATCloseVC, Event_handleHideSDK,
                   Response_Login_Success, Event_CallbackToGameLogin, Request_PaymentConfig}));
  EXPECT_EQ(calls_, (Names{"closed", "login"}));
  EXPECT_EQ(
      loginPayload,
      Value(Dictionary{{"userID", "42"}, {"username", "player"}, {"accessToken", "tok-abc"}}));
  EXPECT_EQ(attribution_->launches(), 1);
  // The old overlay must be off screen and hold no notification observers once it is replaced.
  EXPECT_NE(overlay(), before);
  EXPECT_EQ(before->superview(), nullptr);
  EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(before.get()), 0u);
  EXPECT_TRUE(rootController_->view()->isUserInteractionEnabled());
  // The first sdk_config request came when the login screen opened. The second follows the login.
  ASSERT_TRUE(
      platform::RunLoop::main().runUntil([&] { return server().count("sdk_config") == 2; }));
}

}  // namespace
}  // namespace orvek::testing
