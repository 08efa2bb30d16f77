/*
 * Checks the logout road end to end. The social sign-outs and cookie clearing happen as soon as
 * the request is posted; the request itself is signed; each kind of reply posts its own events. A
 * successful logout clears some player state and stores and keeps the rest. SetUp leaves a session
 * cookie in the shared storage, and logInPlayer adds an avatar, coins, Facebook tokens and a
 * remembered account, so each test starts with state a logout could clear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controller/APIHandler.h"
#include "Data/SDKConfig.h"
#include "Data/UserData.h"
#include "Utility/StringHelper.h"
#include "integration/client/RoadFixture.h"
#include "platform/foundation/HTTPCookieStorage.h"
#include "platform/foundation/SecureStore.h"
#include "platform/foundation/UserDefaults.h"

namespace orvek {
namespace {

using platform::Dictionary;
using platform::Value;
using testing::Answer;
using testing::RecordedRequest;
using testing::RoadFixture;
using Keys = std::vector<std::string>;

// An avatar on this host leads to a Google disconnect at logout; other hosts lead to none.
constexpr const char* kGoogleAvatar = "https://lh3.googleusercontent.com/a/photo.png";

class LogoutRoadTest : public RoadFixture {
 protected:
  void SetUp() override {
    RoadFixture::SetUp();
    // A web session cookie, as a server page would leave one.
    Answer withCookie = Answer::json(Dictionary{{"status", 1}});
    withCookie.headers.emplace_back("Set-Cookie", "session=abc; Path=/");
    // A payment-log reply carrying Set-Cookie stores a session cookie; the assert makes the later
    // checks that cookies were cleared meaningful.
    server().answer("payment_log", withCookie);
    postAndWait(Request_PaymentLog);
    ASSERT_FALSE(platform::HTTPCookieStorage::shared().cookies().empty());
  }

  // A player logged in through `loginType` with `avatar`, a remembered account and a stored
  // Facebook token.
  void logInPlayer(std::int64_t loginType, const std::string& avatar) {
    RoadFixture::logInPlayer(loginType);
    const auto user = UserData::getInstance();
    user->setOpenAvatar(avatar);
    user->setExtraCoin(99);
    user->setFacebookToken("fb-in-use");
    const auto handler = APIHandler::getInstance();
    handler->rememberAccount("player", "pw");
    // A Facebook token with its id and expiry; a successful logout blanks the id and expiry in the
    // defaults.
    handler->setFacebookToken("fb-long", "fb-1", 4'000'000'000);
  }

  // Called after posting and before waiting, so it checks the state while the server reply is
  // still pending: Google disconnects, the Facebook token and the cookies.
  void expectSocialSignOutBeforeTheReply(std::size_t googleDisconnects) {
    EXPECT_EQ(google_->disconnects(), googleDisconnects);
    EXPECT_EQ(UserData::getInstance()->facebookToken(), "");
    EXPECT_TRUE(platform::HTTPCookieStorage::shared().cookies().empty());
  }
};

TEST_F(LogoutRoadTest, ASuccessfulLogoutEndsTheLoginAndCarriesTheEndingLoginType) {
  SDKConfig::getInstance()->setIsUsingFacebookSDK(true);
  logInPlayer(UserData::kLoginTypeFacebook, kGoogleAvatar);
  server().answer("logout", Answer::json(Dictionary{{"status", 1}, {"msg", "Tạm biệt"}}));
  bus().clear();

  const std::size_t replies = handledReplies();
  post(Request_Logout);
  expectSocialSignOutBeforeTheReply(1);
  waitForReplies(replies + 1);

  const RecordedRequest request = server().last("logout");
  // Only accessToken and appId are signed: md5("tok-L#app-1#s3cret-key").
  EXPECT_EQ(request.keys(), (Keys{"accessToken", "appId", "sign"}));
  EXPECT_EQ(request.field("accessToken"), "tok-L");
  EXPECT_EQ(request.field("sign"), StringHelper::md5("tok-L#app-1#s3cret-key"));
  // The cookie was cleared before the request went out, so none is sent.
  EXPECT_EQ(request.header("Cookie"), std::nullopt);

  ASSERT_EQ(bus().names(), (Keys{Request_Logout, Event_HideLoadingView, Response_Logout_Success}));
  // Whoever signs the player out of the social client learns which login ended, although the
  // player state has been cleared by then.
  EXPECT_EQ(bus().posts()[2].payload, Value(Dictionary{{"loginType", 4}}));

  const auto user = UserData::getInstance();
  EXPECT_FALSE(user->isLogin());
  // The login type resets to account and the user ID empties, but the coins and the avatar are
  // kept.
  EXPECT_EQ(user->loginType(), UserData::kLoginTypeAccount);
  EXPECT_EQ(user->userId(), "");
  EXPECT_EQ(user->extraCoin(), 99);
  EXPECT_EQ(user->openAvatar(), kGoogleAvatar);

  restartStorage();
  auto& defaults = platform::UserDefaults::standard();
  // After reopening storage the Facebook token fields are blank strings, the defaults still hold
  // the Facebook login type, and the remembered account survives.
  EXPECT_EQ(platform::SecureStore::shared().get("access_token"), "");
  EXPECT_EQ(defaults.objectForKey("fb_id"), Value(""));
  EXPECT_EQ(defaults.objectForKey("timeExpire"), Value(""));
  EXPECT_EQ(defaults.integerForKey("loginType"), UserData::kLoginTypeFacebook);
  EXPECT_EQ(APIHandler::getInstance()->loadRememberedAccont().size(), 1u);
  // The access token itself is the launcher's to clear when it hears of the logout.
  EXPECT_EQ(platform::SecureStore::shared().get("accessToken"), "tok-L");
}

TEST_F(LogoutRoadTest, GoogleIsSignedOutOnlyForAGoogleAvatar) {
  server().answer("logout", Answer::json(Dictionary{{"status", 1}}));
  logInPlayer(UserData::kLoginTypeAccount, "https://graph.facebook.com/1/picture");
  const std::size_t replies = handledReplies();
  post(Request_Logout);
  expectSocialSignOutBeforeTheReply(0);
  waitForReplies(replies + 1);
  // With a Facebook avatar nothing is disconnected, and the payload carries login type 0.
  EXPECT_EQ(bus().payloadOf(Response_Logout_Success), Value(Dictionary{{"loginType", 0}}));
}

TEST_F(LogoutRoadTest, LogoutReplyConvention) {
  struct Case {
    const char* name;
    Answer answer;
    Keys events;
    bool endsLogin;
  };
  // Only status 1, as a number or text, ends the login. Status 2 posts nothing after hiding the
  // loading view; no reply or a plain-text body posts Response_Logout_Fail.
  const std::vector<Case> cases = {
      {"no reply",
       Answer::text("", 404),
       {Request_Logout, Event_HideLoadingView, Response_Logout_Fail},
       false},
      {"plain text",
       Answer::text("oops"),
       {Request_Logout, Event_HideLoadingView, Response_Logout_Fail},
       false},
      {"status 0",
       Answer::json(Dictionary{{"status", 0}, {"msg", "Lỗi"}}),
       {Request_Logout, Event_HideLoadingView, Event_ShowToast},
       false},
      {"status -1",
       Answer::json(Dictionary{{"status", -1}, {"msg", "Hết phiên"}}),
       {Request_Logout, Event_HideLoadingView, Event_TokenExpired, Event_ShowToast},
       false},
      {"status 2",
       Answer::json(Dictionary{{"status", 2}, {"msg", "?"}}),
       {Request_Logout, Event_HideLoadingView},
       false},
      {"status 1 as text",
       Answer::json(Dictionary{{"status", "1"}}),
       {Request_Logout, Event_HideLoadingView, Response_Logout_Success},
       true},
  };
  for (const Case& c : cases) {
    // Each case logs in again through Google, so the sign-outs run every time.
    logInPlayer(UserData::kLoginTypeGoogle, kGoogleAvatar);
    server().answer("logout", c.answer);
    bus().clear();
    const std::size_t disconnects = google_->disconnects();
    postAndWait(Request_Logout);
    EXPECT_EQ(bus().names(), c.events) << c.name;
    EXPECT_EQ(UserData::getInstance()->isLogin(), !c.endsLogin) << c.name;
    // The sign-outs before the request happen whatever the answer.
    EXPECT_EQ(google_->disconnects(), disconnects + 1) << c.name;
    EXPECT_EQ(UserData::getInstance()->facebookToken(), "") << c.name;
    // No outcome touches the access token, success included.
    EXPECT_EQ(APIHandler::getInstance()->accessToken(), "tok-L") << c.name;
  }
}

}  // namespace
}  // namespace orvek
