/*
 * Drives the web Facebook sign-in screen end to end through the fixture. Each test sets canned
 * server answers or starts a reference account server, then opens or pushes the sign-in screen. It
 * simulates a navigation of the screen's web view to the redirect address and runs the main run
 * loop. It then checks the recorded requests, the stored token, the bus posts and the game
 * callbacks. The bus is cleared just before the navigation so post indices count from the sign-in
 * alone, and waitForReplies gets the reply count taken beforehand plus the number of server
 * replies the step needs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Controller/APIHandler.h"
#include "Utility/EventNames.h"
#include "Utility/XUtility.h"
#include "integration/web_signin/WebSignInFixture.h"
#include "platform/foundation/URLSession.h"
#include "platform/packs/BlurredPopover.h"
#include "tools/account-server/AccountServer.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::Value;
using Names = std::vector<std::string>;
using Pairs = std::vector<RecordedRequest::Pair>;

// The server's login reply: its id, username and accessToken come back as userID, username and
// accessToken in the second game callback of the first test.
const Value kLoginReply = Dictionary{
    {"status", 1}, {"msg", ""}, {"accessToken", "tok-abc"}, {"id", "42"}, {"username", "player"}};

// Adds nothing to the fixture and only gives these tests their own suite name.
class WebSignInRoadTest : public WebSignInFixture {};

// The whole road: redirect, code exchange, "fb_info", stored token, the social login and the
// game's first callback, the screen closing, then the server login and the second callback.
TEST_F(WebSignInRoadTest, CodeBecomesAStoredTokenASocialLoginAndTwoGameCallbacks) {
  // One hour after the fixed test clock; the last check moves the clock to exactly this instant
  // and expects the stored info gone, so the expiry is reached at equality.
  const double expiry = kNow + 3600;
  // The Graph code exchange reply; its access_token "graph-T" is what fb_info must then receive as
  // fb_token.
  server().answer("access_token", Answer::json(Dictionary{{"access_token", "graph-T"},
                                                          {"token_type", "bearer"},
                                                          {"expires_in", 5183944}}));
  // fb_info trades the Graph token for the long-lived one; "long-L" and "fb-77" are the values
  // later looked for in UserData, the secure store, user defaults and the social login payload.
  server().answer("fb_info", Answer::json(Dictionary{{"status", 1},
                                                     {"msg", ""},
                                                     {"long_lived_token", "long-L"},
                                                     {"fb_id", "fb-77"},
                                                     {"timeExpire", expiry}}));
  // The server login reply, turned into the game's second callback.
  server().answer("login", Answer::json(kLoginReply));
  auto screen = openScreen();
  // If the screen did not open, the driver's dump of the window shows what was there instead.
  ASSERT_TRUE(screen) << platform::ui::testing::Driver(window_).dump();
  // Cleared after opening, so the posts checked below start at the social login and indices 0 to 2
  // hold.
  bus().clear();
  // Three server replies follow the navigation: the code exchange, fb_info and the login.
  const std::size_t before = handledReplies();

  // The redirect carries the code, an unrelated parameter and a "#_=_" fragment, yet the exchange
  // below must send the code "ABC" alone.
  ASSERT_TRUE(screen->webView()->simulateNavigation(
      platform::URL{std::string(kRedirect) + "?code=ABC&x=1#_=_"}));
  waitForReplies(before + 3);
  // Moves the manual clock one second on, so that main-queue work scheduled after the replies,
  // such as the screen's closing, has run before the checks.
  platform::RunLoop::main().advance(1.0);

  // The exchange is a GET to the versioned Graph path.
  const RecordedRequest graph = server().last("access_token");
  EXPECT_EQ(graph.method, "GET");
  EXPECT_EQ(graph.path, "/graph/v2.8/oauth/access_token");
  // Query pairs are compared in order: app id, the same redirect address, secret, then the code.
  EXPECT_EQ(graph.query, (Pairs{{"client_id", kFacebookAppId},
                                {"redirect_uri", kRedirect},
                                {"client_secret", kFacebookSecret},
                                {"code", "ABC"}}));
  // Exactly one exchange, so the code is never traded twice.
  EXPECT_EQ(server().count("access_token"), 1u);
  // fb_info is sent as a form holding the kit's app id and the short Graph token.
  EXPECT_EQ(server().last("fb_info").form, (Pairs{{"appId", kAppId}, {"fb_token", "graph-T"}}));

  // The long-lived token, not the Graph token, is what every store keeps.
  EXPECT_EQ(UserData::getInstance()->facebookToken(), "long-L");
  EXPECT_EQ(platform::SecureStore::shared().get("access_token"), "long-L");
  EXPECT_EQ(platform::UserDefaults::standard().stringForKey("fb_id"), "fb-77");
  EXPECT_EQ(platform::UserDefaults::standard().doubleForKey("timeExpire"), expiry);

  // The long-lived token stands as openId, name, e-mail and avatar are empty, and loginType is 4;
  // the game's first callback gets this same payload, and the server login fields below match it.
  const Value social = Dictionary{{"openId", "long-L"}, {"fb_id", "fb-77"}, {"openName", ""},
                                  {"openEmail", ""},    {"openAvatar", ""}, {"loginType", 4}};
  // Order matters: the social login request, then the game callback, then the close event with no
  // payload.
  ASSERT_GE(bus().posts().size(), 3u);
  EXPECT_EQ(bus().posts()[0].name, Request_SocialLogin);
  EXPECT_EQ(bus().posts()[0].payload, social);
  EXPECT_EQ(bus().posts()[1].name, Event_CallbackToGameLogin);
  EXPECT_EQ(bus().posts()[1].payload, social);
  EXPECT_EQ(bus().posts()[2].name, Event_ATCloseVC);
  EXPECT_TRUE(bus().posts()[2].payload.isNil());
  // The screen was off the window when the launcher heard it close.
  ASSERT_FALSE(presentedAtClose_.empty());
  EXPECT_FALSE(presentedAtClose_.front());
  EXPECT_FALSE(screenIsOpen());
  // No loading view is shown on this road.
  EXPECT_FALSE(bus().saw(Event_ShowLoadingView));

  // The server's login of the Facebook player, then the second callback.
  const RecordedRequest login = server().last("login");
  // Form fields arrive as strings, so loginType 4 reads back as "4".
  EXPECT_EQ(login.field("loginType"), "4");
  EXPECT_EQ(login.field("openId"), "long-L");
  EXPECT_EQ(login.field("openName"), "");
  // Two game callbacks in order: the social payload, then the server's login reply with id renamed
  // to userID.
  EXPECT_EQ(gameLogins_, (std::vector<Value>{social, Dictionary{{"userID", "42"},
                                                                {"username", "player"},
                                                                {"accessToken", "tok-abc"}}}));
  // At least one closing is heard; the exact count is left open.
  EXPECT_GE(screensClosed_, 1);

  // The stored token answers the facade until its expiry.
  const Value stored = Dictionary{{"access_token", "long-L"}, {"fb_id", "fb-77"}};
  // Before the expiry, both the getter and the check give back the stored token with the Facebook
  // id, and the check leaves the screen closed.
  EXPECT_EQ(Orvek::getInstance()->getFacebookInfo(), stored);
  EXPECT_EQ(Orvek::getInstance()->checkFacebookAccessToken(), stored);
  EXPECT_FALSE(screenIsOpen());
  // At the expiry instant itself the info is reported nil.
  platform::Date::setFixedNow(platform::Date::dateWithTimeIntervalSince1970(expiry));
  EXPECT_TRUE(Orvek::getInstance()->getFacebookInfo().isNil());
}

// The player already holds a Facebook token (the login screen pushed the screen anyway): it
// closes as it appears, loading nothing, and the game hears the screens closed.
TEST_F(WebSignInRoadTest, AppearingWithAFacebookTokenClosesAtOnce) {
  // A token already stored makes the screen close itself as it appears.
  UserData::getInstance()->setFacebookToken("long-L");
  auto screen = std::dynamic_pointer_cast<FacebookLoginViewController>(
      XUtility::getInstance()->getViewController("FacebookLoginViewController"));
  ASSERT_TRUE(screen);
  // The screen is wrapped in a navigation controller and presented from the root controller.
  auto navigation = platform::ui::NavigationController::withRoot(screen);
  bus().clear();

  // Presented animated; the one-second advance below lets the presentation and the immediate close
  // both run.
  rootController_->presentViewController(navigation, true);
  platform::RunLoop::main().advance(1.0);

  // Only the close event and the hide event are posted, in that order, and presentedAtClose_ shows
  // the screen was already off the window when the close was heard.
  EXPECT_EQ(bus().names(), (Names{Event_ATCloseVC, Event_handleHideSDK}));
  EXPECT_EQ(presentedAtClose_, (std::vector<bool>{false}));
  EXPECT_FALSE(screenIsOpen());
  // No dialog request was loaded and no code exchange started.
  EXPECT_FALSE(screen->webView()->lastRequest().has_value());
  EXPECT_EQ(exchangesStarted(), 0u);
  EXPECT_EQ(screensClosed_, 1);
  // No game login callback, since no sign-in happened.
  EXPECT_TRUE(gameLogins_.empty());
}

// Pushed over the login screen in the launcher's popover there is nothing to dismiss: closing
// (here on a refused dialog) takes the popover down through "evt_ATCloseVC".
TEST_F(WebSignInRoadTest, ClosingWhenPushedInTheLaunchersPopoverClosesThePopover) {
  // showLoginScreen fills the launcher's popover with a navigation controller, and the screen is
  // pushed onto it rather than presented.
  overlay()->showLoginScreen();
  ASSERT_TRUE(overlay()->popOver());
  auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      overlay()->popOver()->contentViewController());
  ASSERT_TRUE(navigation);
  auto screen = std::dynamic_pointer_cast<FacebookLoginViewController>(
      XUtility::getInstance()->getViewController("FacebookLoginViewController"));
  ASSERT_TRUE(screen);
  // Pushed animated; topViewController already names the screen right after the push.
  navigation->pushViewController(screen, true);
  ASSERT_EQ(navigation->topViewController(), screen);
  // With no stored token, unlike the previous test, the dialog loads as soon as the screen
  // appears.
  ASSERT_TRUE(screen->webView()->lastRequest().has_value()) << "the dialog loads on appearing";
  bus().clear();

  // The redirect carries a refusal instead of a code, which closes the screen without any
  // exchange.
  screen->webView()->simulateNavigation(
      platform::URL{std::string(kRedirect) + "?error=access_denied&error_reason=user_denied"});
  platform::RunLoop::main().advance(1.0);

  // The popover itself is taken down, not only the pushed screen.
  EXPECT_EQ(overlay()->popOver(), nullptr);
  EXPECT_FALSE(screenIsOpen());
  // The same two posts as when closing at once on appearing.
  EXPECT_EQ(bus().names(), (Names{Event_ATCloseVC, Event_handleHideSDK}));
  EXPECT_EQ(exchangesStarted(), 0u);
}

// Against the reference server: the Facebook app data comes from its configuration, its Graph
// stand-in exchanges the code, "fb_info" gives a long-lived token and the social login makes the
// player's account.
TEST_F(WebSignInRoadTest, ReferenceServerSignsAFacebookPlayerIn) {
  // The reference server knows one app, the redirect address and one Facebook user whose code
  // "code-123" maps to a Graph token and the id "fb-7001".
  server::AccountServerOptions options;
  options.apps = {{kAppId, kAppKey}};
  options.facebook.redirectUri = kRedirect;
  options.facebook.users = {{"code-123", "graph-token-1", "fb-7001", "Lan", "lan@example.vn"}};
  // Its clock reads the fixture's fixed kNow, so the expiries it issues agree with the kit's
  // clock.
  options.clock = [] {
    return std::chrono::system_clock::time_point(std::chrono::seconds(static_cast<long>(kNow)));
  };
  // Server log lines are dropped.
  options.log = [](std::string_view) {};
  server::AccountServer reference(options);
  reference.start();
  // ServerURL and GraphURL both point at the reference server, so the exchange, fb_info and the
  // login all reach it.
  ServerAddresses::applyConfiguration(
      Dictionary{{"ServerURL", reference.baseUrl()}, {"GraphURL", reference.origin()}});
  APIHandler::getInstance()->setDebug(false);
  // Cleared, and then expected back from the configuration request, so the redirect link is shown
  // to come from the server's configuration.
  SDKConfig::getInstance()->setLinkRedirect("");
  postAndWait(Request_SDKConfig);
  ASSERT_EQ(SDKConfig::getInstance()->linkRedirect(), kRedirect);

  auto screen = openScreen();
  ASSERT_TRUE(screen);
  const std::string dialog =
      screen->webView()->lastRequest().value_or(platform::URL{}).absoluteString;
  // The dialog address must carry the server's Facebook app id as a client_id parameter between
  // other parameters.
  EXPECT_NE(dialog.find("&client_id=" + options.facebook.appId + "&"), std::string::npos) << dialog;
  bus().clear();
  const std::size_t before = handledReplies();
  // A code the reference server knows.
  screen->webView()->simulateNavigation(platform::URL{std::string(kRedirect) + "?code=code-123"});
  // Three replies again: exchange, fb_info and login.
  waitForReplies(before + 3);
  platform::RunLoop::main().advance(1.0);

  EXPECT_FALSE(screenIsOpen());
  // The server makes the long-lived token, so it is only checked to be non-empty and then matched
  // everywhere else.
  const std::string longToken = UserData::getInstance()->facebookToken();
  EXPECT_FALSE(longToken.empty());
  EXPECT_EQ(Orvek::getInstance()->getFacebookInfo(),
            (Value(Dictionary{{"access_token", longToken}, {"fb_id", "fb-7001"}})));
  ASSERT_EQ(gameLogins_.size(), 2u);
  EXPECT_EQ(gameLogins_[0]["openId"], Value(longToken));
  EXPECT_EQ(gameLogins_[0]["loginType"], Value(4));
  // The username from the second callback names the account the server made, which must be bound
  // to "fb-7001".
  const std::string userName = *gameLogins_[1]["username"].string();
  const auto account = reference.account(userName);
  ASSERT_TRUE(account.has_value()) << userName;
  EXPECT_EQ(account->facebookId, "fb-7001");
  EXPECT_TRUE(UserData::getInstance()->isLogin());

  // The shared session is reset before the server stops.
  platform::URLSession::shared().resetForTesting();
  reference.stop();
}

}  // namespace
}  // namespace orvek::testing
