#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Utility/EventNames.h"
#include "integration/web_signin/WebSignInFixture.h"
#include "platform/ui/Button.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::Value;
using Pairs = std::vector<RecordedRequest::Pair>;

class WebSignInGuardsTest : public WebSignInFixture {
 protected:
  // The person's way out: the close control.
  void closeWithButton(const std::shared_ptr<FacebookLoginViewController>& screen) {
    platform::ui::testing::Driver driver(window_);
    const auto tapped = driver.tap(screen->closeButton());
    ASSERT_TRUE(tapped) << tapped;
    platform::RunLoop::main().advance(1.0);
    ASSERT_FALSE(screenIsOpen());
  }

  // The query of `url` after `prefix`, split at every "&" and "=", each part decoded: what a
  // server reading the dialog address would see.
  static std::optional<Pairs> queryAfter(const std::string& url, const std::string& prefix) {
    if (url.rfind(prefix, 0) != 0 || url.find('#') != std::string::npos) {
      return std::nullopt;
    }
    Pairs pairs;
    std::string_view rest = std::string_view(url).substr(prefix.size());
    while (true) {
      const std::string_view part = rest.substr(0, rest.find('&'));
      const std::size_t equals = part.find('=');
      if (equals == std::string_view::npos) {
        return std::nullopt;
      }
      pairs.emplace_back(RecordingServer::formDecode(part.substr(0, equals)),
                         RecordingServer::formDecode(part.substr(equals + 1)));
      if (part.size() == rest.size()) {
        return pairs;
      }
      rest = rest.substr(part.size() + 1);
    }
  }
};

// Every value of the dialog address is percent-encoded, so none can add a parameter,
// end the query or start a fragment.
TEST_F(WebSignInGuardsTest, DialogAddressKeepsEachValueOneParameter) {
  struct Case {
    std::string scope;
    std::string clientId;
    std::string redirect;
  };
  const std::vector<Case> cases = {
      {"public_profile,email&display=popup", "12#34?x=1", "https://game.example/cb?x=1&y=2#top"},
      {"email user_friends", "app 7", "https://game.example/đăng nhập?a=b c"},
      {"Quyền truy cập", "＃１", "https://game.example/cb%20x"},
      // Values not yet set give bare keys.
      {"", "", ""},
  };
  const std::string prefix = std::string(kFacebookWeb) + "/v2.8/dialog/oauth?";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scope + " | " + c.clientId + " | " + c.redirect);
    Orvek::getInstance()->setPermissionFacebook(c.scope);
    SDKConfig::getInstance()->setClientIdFacebook(c.clientId);
    SDKConfig::getInstance()->setLinkRedirect(c.redirect);

    auto screen = openScreen();
    ASSERT_TRUE(screen);
    const auto request = screen->webView()->lastRequest();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->absoluteString, FacebookLoginViewController::oauthDialogURL());
    EXPECT_EQ(queryAfter(request->absoluteString, prefix),
              (Pairs{{"scope", c.scope}, {"client_id", c.clientId}, {"redirect_uri", c.redirect}}))
        << request->absoluteString;
    // The dialog's own load is not the redirect, whatever the redirect address holds.
    EXPECT_EQ(exchangesStarted(), 0u);
    closeWithButton(screen);
  }
}

// Only the redirect address counts, the code is the query parameter named "code", and a
// redirect carrying "error" or "error_code" closes the screen with no exchange. Every
// navigation loads.
TEST_F(WebSignInGuardsTest, OnlyTheRedirectsCodeParameterStartsAnExchange) {
  struct Case {
    const char* what;
    std::string url;
    std::optional<std::string> code;  // the code exchanged, if any
    bool closes;
  };
  const std::string redirect = kRedirect;
  const std::vector<Case> cases = {
      {"another page holding code=", std::string(kFacebookWeb) + "/login.php?next=1&code=ABC",
       std::nullopt, false},
      {"the redirect inside another address", "https://other.example/?r=" + redirect + "?code=ABC",
       std::nullopt, false},
      {"an address that only starts like the redirect", redirect + ".other.example/?code=ABC",
       std::nullopt, false},
      {"error_code is not a code", redirect + "?error_code=200&error_message=Permissions+error",
       std::nullopt, true},
      {"error", redirect + "?error=access_denied&error_reason=user_denied", std::nullopt, true},
      {"error beside a code", redirect + "?code=ABC&error=access_denied", std::nullopt, true},
      {"code in the fragment only", redirect + "#code=ABC", std::nullopt, false},
      {"names that merely hold code", redirect + "?xcode=ABC&codes=1", std::nullopt, false},
      {"an empty code", redirect + "?code=&state=s1", std::nullopt, false},
      // The exchange fails (a Graph error), which closes the screen.
      {"code among other parameters", redirect + "?state=s1&code=AB%2FC%2B1&x=1#_=_",
       std::string("AB/C+1"), true},
      {"the first of two codes", redirect + "?code=FIRST&code=SECOND", std::string("FIRST"), true},
  };
  server().answer("access_token",
                  Answer::json(Dictionary{{"error", Dictionary{{"message", "Invalid code"},
                                                               {"type", "OAuthException"},
                                                               {"code", 100}}}},
                               400));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": " + c.url);
    auto screen = openScreen();
    ASSERT_TRUE(screen);
    bus().clear();
    presentedAtClose_.clear();
    const std::size_t exchanges = exchangesStarted();
    const std::size_t replies = handledReplies();
    const std::size_t graphRequests = server().count("access_token");

    EXPECT_TRUE(screen->webView()->simulateNavigation(platform::URL{c.url}));
    EXPECT_EQ(screen->webView()->currentURL(), platform::URL{c.url});
    if (c.code) {
      waitForReplies(replies + 1);
      EXPECT_EQ(server().count("access_token"), graphRequests + 1);
      EXPECT_EQ(server().last("access_token").query.back(),
                (RecordedRequest::Pair{"code", *c.code}));
    }
    platform::RunLoop::main().advance(1.0);

    EXPECT_EQ(exchangesStarted() - exchanges, c.code ? 1u : 0u);
    EXPECT_EQ(screenIsOpen(), !c.closes);
    EXPECT_EQ(presentedAtClose_, c.closes ? std::vector<bool>{false} : std::vector<bool>{});
    EXPECT_FALSE(bus().saw(Request_SocialLogin));
    expectNothingStored();
    if (screenIsOpen()) {
      closeWithButton(screen);
    }
  }
  EXPECT_TRUE(gameLogins_.empty());
  EXPECT_EQ(server().count("fb_info"), 0u);
}

// A redirect setting may end in a separator of its own ("?", "&", or an empty fragment): the
// redirect back to it still carries the code.
TEST_F(WebSignInGuardsTest, ARedirectSettingEndingInASeparatorStillMatches) {
  const std::string redirect = kRedirect;
  const struct {
    std::string setting;
    std::string url;
  } cases[] = {
      {redirect + "?", redirect + "?code=ABC"},
      {redirect + "?lang=vi&", redirect + "?lang=vi&code=ABC"},
      {redirect + "#", redirect + "?code=ABC#_=_"},
  };
  // The exchange itself fails (a Graph error), which closes the screen.
  server().answer(
      "access_token",
      Answer::json(Dictionary{{"error", Dictionary{{"message", "Invalid code"}}}}, 400));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting + " <- " + c.url);
    SDKConfig::getInstance()->setLinkRedirect(c.setting);
    auto screen = openScreen();
    ASSERT_TRUE(screen);
    const std::size_t exchanges = exchangesStarted();
    const std::size_t replies = handledReplies();

    screen->webView()->simulateNavigation(platform::URL{c.url});
    ASSERT_EQ(exchangesStarted() - exchanges, 1u);
    waitForReplies(replies + 1);
    platform::RunLoop::main().advance(1.0);
    EXPECT_EQ(server().last("access_token").query.back(), (RecordedRequest::Pair{"code", "ABC"}));
    EXPECT_FALSE(screenIsOpen());
  }
}

// One sign-in per screen: once an exchange is under way, a redirect that loads again with a code
// starts nothing, while the first is out and after the screen closed alike.
TEST_F(WebSignInGuardsTest, OnlyTheFirstRedirectWithACodeSignsIn) {
  server().answer("access_token", Answer::json(Dictionary{{"access_token", "graph-T"}}));
  server().answer("fb_info", Answer::json(Dictionary{{"status", 1},
                                                     {"long_lived_token", "long-L"},
                                                     {"fb_id", "fb-77"},
                                                     {"timeExpire", kNow + 3600}}));
  server().answer("login",
                  Answer::json(Dictionary{
                      {"status", 1}, {"accessToken", "tok-abc"}, {"id", "42"}, {"username", "p"}}));
  // Held here, so the screen outlives its closing as it may when something else still holds it.
  auto screen = openScreen();
  ASSERT_TRUE(screen);
  bus().clear();
  const std::size_t replies = handledReplies();

  auto web = screen->webView();
  web->simulateNavigation(platform::URL{std::string(kRedirect) + "?code=FIRST"});
  web->simulateNavigation(platform::URL{std::string(kRedirect) + "?code=SECOND"});
  waitForReplies(replies + 3);
  platform::RunLoop::main().advance(1.0);
  ASSERT_FALSE(screenIsOpen());
  web->simulateNavigation(platform::URL{std::string(kRedirect) + "?code=THIRD"});
  platform::RunLoop::main().advance(1.0);

  EXPECT_EQ(exchangesStarted(), 1u);
  EXPECT_EQ(server().count("access_token"), 1u);
  EXPECT_EQ(server().last("access_token").query.back(), (RecordedRequest::Pair{"code", "FIRST"}));
  EXPECT_EQ(server().count("fb_info"), 1u);
  EXPECT_EQ(server().count("login"), 1u);
  EXPECT_EQ(bus().namesAmong({Request_SocialLogin}).size(), 1u);
  EXPECT_EQ(gameLogins_.size(), 2u) << "the Facebook login, then the server's";
}

// A failed exchange or "fb_info" stores nothing, asks for no social login, does not call
// the game, shows the reply's "msg" when it has one on the screen underneath, and closes.
TEST_F(WebSignInGuardsTest, FailedExchangeOrLongLivedTokenClosesWithNothingStored) {
  struct Case {
    const char* what;
    Answer graph;
    std::optional<Answer> fbInfo;  // none: the road stops at the exchange
    std::vector<std::string> toasts;
  };
  const Answer noReply = Answer::text("", 404);
  const Answer graphToken = Answer::json(Dictionary{{"access_token", "graph-T"}});
  const std::vector<Case> cases = {
      {"exchange: no reply", noReply, std::nullopt, {}},
      {"exchange: a Graph error",
       Answer::json(Dictionary{{"error", Dictionary{{"message", "Invalid code"}}}}, 400),
       std::nullopt,
       {}},
      {"exchange: empty token, with msg",
       Answer::json(Dictionary{{"access_token", ""}, {"msg", "Mã không hợp lệ"}}),
       std::nullopt,
       {"Mã không hợp lệ"}},
      {"fb_info: no reply", graphToken, noReply, {}},
      {"fb_info: not JSON", graphToken, Answer::text("OK"), {}},
      {"fb_info: status 0 with msg",
       graphToken,
       Answer::json(Dictionary{{"status", 0}, {"msg", "Token Facebook không hợp lệ"}}),
       {"Token Facebook không hợp lệ"}},
      {"fb_info: status -1 despite tokens",
       graphToken,
       Answer::json(Dictionary{
           {"status", -1}, {"msg", "Hết phiên"}, {"long_lived_token", "L"}, {"fb_id", "7"}}),
       {"Hết phiên"}},
      {"fb_info: no status",
       graphToken,
       Answer::json(Dictionary{{"long_lived_token", "L"}, {"fb_id", "7"}, {"timeExpire", 1}}),
       {}},
      {"fb_info: empty long_lived_token, with msg",
       graphToken,
       Answer::json(Dictionary{
           {"status", 1}, {"msg", "Thiếu token"}, {"long_lived_token", ""}, {"fb_id", "7"}}),
       {"Thiếu token"}},
      {"fb_info: empty fb_id",
       graphToken,
       Answer::json(Dictionary{{"status", 1}, {"long_lived_token", "L"}, {"fb_id", ""}}),
       {}},
      {"fb_info: empty msg", graphToken, Answer::json(Dictionary{{"status", 0}, {"msg", ""}}), {}},
  };
  platform::ui::testing::Driver driver(window_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server().answer("access_token", c.graph);
    server().answer("fb_info", c.fbInfo.value_or(noReply));
    auto screen = openScreen();
    ASSERT_TRUE(screen);
    bus().clear();
    presentedAtClose_.clear();
    const std::size_t fbInfoRequests = server().count("fb_info");
    const std::size_t toastsBefore = driver.recentToasts().size();
    const std::size_t replies = handledReplies();

    screen->webView()->simulateNavigation(platform::URL{std::string(kRedirect) + "?code=ABC"});
    waitForReplies(replies + (c.fbInfo ? 2 : 1));
    platform::RunLoop::main().advance(1.0);

    EXPECT_EQ(server().count("fb_info") - fbInfoRequests, c.fbInfo ? 1u : 0u);
    EXPECT_FALSE(screenIsOpen());
    EXPECT_EQ(presentedAtClose_, std::vector<bool>{false});
    EXPECT_FALSE(bus().saw(Request_SocialLogin));
    EXPECT_FALSE(bus().saw(Event_CallbackToGameLogin));
    expectNothingStored();
    const auto recent = driver.recentToasts();
    EXPECT_EQ(
        std::vector<std::string>(recent.begin() + static_cast<long>(toastsBefore), recent.end()),
        c.toasts);
    // On the game's screen, which the player is back on.
    EXPECT_EQ(driver.toastsOn(rootController_->view()), c.toasts);
    platform::RunLoop::main().advance(5.0);
  }
  EXPECT_TRUE(gameLogins_.empty());
  EXPECT_EQ(server().count("login"), 0u);
}

}  // namespace
}  // namespace orvek::testing
