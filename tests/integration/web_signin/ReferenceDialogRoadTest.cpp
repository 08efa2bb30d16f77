#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Controller/APIHandler.h"
#include "Utility/EventNames.h"
#include "integration/web_signin/WebSignInFixture.h"
#include "platform/foundation/URLSession.h"
#include "platform/render/Renderer.h"
#include "platform/ui/URLSessionWebPageFetcher.h"
#include "tools/account-server/AccountServer.h"
#include "tools/account-server/Messages.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::Value;

constexpr const char* kFacebookId = "fb-7001";
constexpr const char* kCode = "code-123";

// The kit pointed at the reference server for everything, the Facebook dialog and the Graph API
// included, with the screen's web view fetching pages through the URL session as a game's does.
// Nothing simulates a navigation: the dialog's redirect reaches the screen through its web view.
// The game's redirect address is a page of the recording server, so that the web view lands on
// loopback.
class ReferenceDialogRoadTest : public WebSignInFixture {
 protected:
  void TearDown() override {
    platform::URLSession::shared().resetForTesting();
    if (reference_) {
      reference_->stop();
    }
    WebSignInFixture::TearDown();
  }

  // `dialogUser` is who is logged in at the server's dialog; the game's redirect address is a
  // page of the recording server unless `redirectUri` names one.
  void startReference(const std::string& dialogUser, bool declines,
                      const std::string& redirectUri = "") {
    server::AccountServerOptions options;
    options.apps = {{kAppId, kAppKey}};
    options.facebook.redirectUri = redirectUri.empty() ? callbackURL() : redirectUri;
    options.facebook.users = {{kCode, "graph-token-1", kFacebookId, "Lan", "lan@example.vn"}};
    options.facebook.dialogUser = dialogUser;
    options.facebook.dialogDeclined = declines;
    options.clock = [] {
      return std::chrono::system_clock::time_point(std::chrono::seconds(static_cast<long>(kNow)));
    };
    options.log = [](std::string_view) {};
    reference_ = std::make_unique<server::AccountServer>(options);
    reference_->start();
    ServerAddresses::applyConfiguration(Dictionary{{"ServerURL", reference_->baseUrl()},
                                                   {"GraphURL", reference_->origin()},
                                                   {"FacebookWebURL", reference_->origin()}});
    APIHandler::getInstance()->setDebug(false);
    // The Facebook app's data comes from the server's configuration alone.
    const auto config = SDKConfig::getInstance();
    config->setClientIdFacebook("");
    config->setLinkRedirect("");
    config->setClientSecretFacebook("");
    postAndWait(Request_SDKConfig);
    ASSERT_EQ(config->linkRedirect(), options.facebook.redirectUri);
    server().answer("callback", Answer::text("Đã đăng nhập"));
    platform::ui::WebView::setPageFetcher(
        std::make_shared<platform::ui::URLSessionWebPageFetcher>());
  }

  std::string callbackURL() {
    const std::string base = server().baseURL();
    return base.substr(0, base.rfind("/v1/user")) + "/facebook/callback";
  }

  // The player at the dialog signs in through the screen opened as the launcher opens it: the
  // game hears both logins, and the reference server was asked for the dialog, the code
  // exchange, the long-lived token, the server login and the configuration every login asks
  // for, in that order. The screen, or nothing when the sign-in did not end.
  std::shared_ptr<FacebookLoginViewController> signInAtTheDialog(
      const std::string& redirectUri = "") {
    startReference(kFacebookId, false, redirectUri);
    reference_->clearReceivedRequests();
    auto screen = openScreen();
    if (!screen ||
        !platform::RunLoop::main().runUntil([&] { return gameLogins_.size() >= 2; }, 10)) {
      ADD_FAILURE() << "the game heard " << gameLogins_.size() << " logins";
      return nullptr;
    }
    platform::RunLoop::main().advance(1.0);
    // The configuration is asked for once the login has answered: it may still be on its way.
    platform::RunLoop::main().runUntil([&] { return referencePaths().size() >= 5; }, 10);
    EXPECT_EQ(referencePaths(), (std::vector<std::string>{
                                    "/v2.8/dialog/oauth", "/v2.8/oauth/access_token",
                                    "/v1/user/fb_info", "/v1/user/login", "/v1/user/sdk_config"}));
    EXPECT_EQ(gameLogins_[0]["loginType"], Value(4));
    EXPECT_EQ(gameLogins_[0]["fb_id"], Value(kFacebookId));
    const auto account = reference_->account(gameLogins_[1]["username"].textOrEmpty());
    EXPECT_EQ(account.value_or(server::Account{}).facebookId, kFacebookId);
    EXPECT_FALSE(screenIsOpen());
    return screen;
  }

  // The paths the reference server was asked for, in order.
  std::vector<std::string> referencePaths() const {
    std::vector<std::string> paths;
    for (const auto& request : reference_->receivedRequests()) {
      paths.push_back(request.path);
    }
    return paths;
  }

  // With ORVEK_LAYOUT_PICTURES set to a folder, the window is drawn there, to look at.
  void picture(const std::string& name) {
    if (const char* folder = std::getenv("ORVEK_LAYOUT_PICTURES")) {
      platform::render::Renderer::renderToPng(*window_,
                                              std::filesystem::path(folder) / (name + ".png"));
    }
  }

  std::unique_ptr<server::AccountServer> reference_;
};

TEST_F(ReferenceDialogRoadTest, ThePlayerAtTheDialogIsSignedInThroughTheScreensOwnWebView) {
  const auto screen = signInAtTheDialog();
  ASSERT_TRUE(screen);

  // The web view asked the screen about the redirect, and went on to the game's address.
  const std::string landed =
      screen->webView()->currentURL().value_or(platform::URL{}).absoluteString;
  EXPECT_EQ(landed, callbackURL() + "?code=" + kCode + "#_=_");

  const std::string longToken = UserData::getInstance()->facebookToken();
  EXPECT_FALSE(longToken.empty());
  EXPECT_EQ(Orvek::getInstance()->getFacebookInfo(),
            (Value(Dictionary{{"access_token", longToken}, {"fb_id", kFacebookId}})));
  EXPECT_EQ(gameLogins_.size(), 2u);
  EXPECT_TRUE(UserData::getInstance()->isLogin());
  EXPECT_GE(screensClosed_, 1);
}

// A game whose redirect address uses its own scheme: the dialog's redirect there cannot be
// fetched, yet the web view puts it to the screen first, which finds the code in it. The view
// then ends its load, and its log line names the address without the code.
TEST_F(ReferenceDialogRoadTest, ARedirectAddressOfTheGamesOwnSchemeStillBringsTheCode) {
  constexpr const char* kAppRedirect = "fb1234://authorize/";
  const auto screen = signInAtTheDialog(kAppRedirect);
  ASSERT_TRUE(screen);

  const auto web = screen->webView();
  EXPECT_FALSE(web->isLoading());
  EXPECT_EQ(web->currentURL()
                .value_or(platform::URL{})
                .absoluteString.rfind(reference_->origin() + "/v2.8/dialog/oauth?", 0),
            0u)
      << "the view stays on the dialog";
  const std::string refused = "WebView: a redirect from " + reference_->origin() +
                              "/v2.8/dialog/oauth to " + kAppRedirect + " is not followed";
  EXPECT_EQ(log().count(refused), 1u);
  EXPECT_EQ(log().count(kCode), 0u) << "no line holds the code";
}

// The player declines at the dialog: the error redirect closes the screen with no exchange, and
// nothing of a Facebook login is kept.
TEST_F(ReferenceDialogRoadTest, APlayerWhoDeclinesAtTheDialogIsSentBackWithNothing) {
  startReference(kFacebookId, true);
  reference_->clearReceivedRequests();
  bus().clear();

  auto screen = openScreen();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return screensClosed_ > 0; }, 10));
  platform::RunLoop::main().advance(1.0);

  EXPECT_EQ(referencePaths(), (std::vector<std::string>{"/v2.8/dialog/oauth"}));
  EXPECT_FALSE(screenIsOpen());
  EXPECT_EQ(exchangesStarted(), 0u);
  EXPECT_TRUE(gameLogins_.empty());
  EXPECT_FALSE(bus().saw(Request_SocialLogin));
  EXPECT_FALSE(UserData::getInstance()->isLogin());
  expectNothingStored();
}

// Nobody is logged in at the dialog: the screen stays open on the page the dialog shows, which
// the player reads and closes.
TEST_F(ReferenceDialogRoadTest, WithNobodyAtTheDialogTheScreenShowsItsPage) {
  startReference("", false);

  auto screen = openScreen();
  ASSERT_TRUE(screen);
  const auto web = screen->webView();
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return !web->isLoading(); }, 10));
  platform::RunLoop::main().advance(1.0);
  picture("web-sign-in-nobody-at-the-dialog");

  EXPECT_TRUE(screenIsOpen());
  EXPECT_EQ(web->shownText(), server::messages::kFacebookNobodyAtDialog);
  EXPECT_EQ(exchangesStarted(), 0u);
  EXPECT_TRUE(gameLogins_.empty());
  expectNothingStored();
}

}  // namespace
}  // namespace orvek::testing
