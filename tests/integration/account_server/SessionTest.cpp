#include <gtest/gtest.h>

#include <set>
#include <string>

#include "integration/account_server/ServerFixture.h"
#include "tools/account-server/Messages.h"

namespace orvek::server::testing {
namespace {

class SessionTest : public ServerFixture {
 protected:
  // Signed with the first app's key; loginType chooses the network and openId identifies the
  // player within it.
  Json socialLogin(int loginType, const std::string& openId) {
    return postSigned("login", {{"loginType", std::to_string(loginType)},
                                {"openId", openId},
                                {"openName", "An"},
                                {"openEmail", "an@example.com"},
                                {"openAvatar", ""},
                                {"appsflyer_id", ""},
                                {"ads_id", ""},
                                {"deviceOs", "1"},
                                {"deviceInfo", "{}"},
                                {"appId", std::string(kAppId)}});
  }
};

TEST_F(SessionTest, APasswordLoginGivesATokenThatWorksUntilItExpires) {
  const Json reply = login(kUser, kPassword);
  ASSERT_EQ(reply["status"], 1) << reply;
  const std::string token = reply["accessToken"];
  EXPECT_FALSE(token.empty());
  // What the kit fills its player state from.
  EXPECT_EQ(reply["username"], std::string(kUser));
  // The id must match the stored account.
  EXPECT_EQ(reply["id"], server->account(kUser)->id);
  // 500 is the seeded account's coin balance.
  EXPECT_EQ(reply["coin"], 500);
  EXPECT_EQ(reply["levelUpdate"], true);
  EXPECT_EQ(reply["phone"], "0900000001");
  EXPECT_EQ(reply["activePhone"], false);
  // Says that a password is on file without saying it.
  EXPECT_FALSE(reply["password"].get<std::string>().empty());
  EXPECT_EQ(reply.dump().find("khẩu"), std::string::npos);

  const Json checked = checkToken(token);
  EXPECT_EQ(checked["status"], 1);
  EXPECT_EQ(checked["id"], reply["id"]);
  EXPECT_EQ(checked["username"], std::string(kUser));
  EXPECT_EQ(checked["accessToken"], token);

  // expireToken makes the token stale at once, so expiry is tested without moving the fixed clock.
  ASSERT_TRUE(server->expireToken(token));
  const Json expired = checkToken(token);
  EXPECT_EQ(expired["status"], -1);
  EXPECT_EQ(expired["msg"], std::string(messages::kTokenExpired));
  // An unknown token gets the same -1 status as an expired one.
  EXPECT_EQ(checkToken("no-such-token")["status"], -1);

  // A new login works again; logging out ends it.
  const std::string second = login(kUser, kPassword)["accessToken"];
  EXPECT_NE(second, token);
  EXPECT_EQ(checkToken(second)["status"], 1);
  // After logout the token is refused just as an expired one is.
  EXPECT_EQ(
      postSigned("logout", {{"accessToken", second}, {"appId", std::string(kAppId)}})["status"], 1);
  EXPECT_EQ(checkToken(second)["status"], -1);
}

TEST_F(SessionTest, ATokenAnswersOnlyForTheAppItWasIssuedFor) {
  const std::string token = login(kUser, kPassword)["accessToken"];
  // A valid token from the first app, presented with the second app's id.
  const Pairs asOtherApp = {{"accessToken", token}, {"appId", std::string(kOtherAppId)}};
  const struct {
    const char* command;
    Json reply;
  } cases[] = {
      {"check_token", postSigned("check_token", asOtherApp, kOtherAppKey)},
      {"inbox", post("inbox", asOtherApp)},
      {"payment_coin", post("payment_coin", {{"accessToken", token},
                                             {"char_id", "c1"},
                                             {"server_id", "s1"},
                                             {"payment_id", "p1"},
                                             {"appId", std::string(kOtherAppId)}})},
      {"logout", postSigned("logout", asOtherApp, kOtherAppKey)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.reply["status"], -1) << c.command << ": " << c.reply;
    EXPECT_FALSE(c.reply.contains("username")) << c.command;
  }
  // payment_coin must not have taken any of the 500 coins.
  EXPECT_EQ(server->account(kUser)->coins, 500) << "nothing was paid for the other app";
  // The other app's logout did not end the session in the app that owns it.
  EXPECT_EQ(checkToken(token)["status"], 1);
}

TEST_F(SessionTest, AWrongLoginIsRefusedWithOneMessage) {
  const struct {
    const char* name;
    Json reply;
  } cases[] = {
      {"wrong password", login(kUser, "wrong")},
      {"unknown user", login("nobody", kPassword)},
      {"password sent without encoding", postSigned("login", {{"loginType", "0"},
                                                              {"password", std::string(kPassword)},
                                                              {"loginName", std::string(kUser)},
                                                              {"appId", std::string(kAppId)}})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.reply["status"], 0) << c.name;
    // All three cases share one message, so the reply does not reveal whether the user exists.
    EXPECT_EQ(c.reply["msg"], std::string(messages::kWrongLogin)) << c.name;
    EXPECT_FALSE(c.reply.contains("accessToken")) << c.name;
  }
}

TEST_F(SessionTest, RegistrationMakesASettledAccountThatCanLogIn) {
  const Pairs form = {{"loginType", "0"},
                      {"password", KitClient::encodePassword("bob pw")},
                      {"loginName", "bob"},
                      {"captcha", ""},
                      {"deviceOs", "1"},
                      {"deviceInfo", "{}"},
                      {"appId", std::string(kAppId)}};
  // The signature covers only `form`; the four fields appended after "sign" are not covered by it.
  Pairs body = KitClient::withSign(form);
  // After "sign", as the kit adds them.
  body.insert(body.end(), {{"birthday", "01/02/2000"},
                           {"address", "Hà Nội"},
                           {"mail", "bob@example.com"},
                           {"phone", "0987654321"}});
  // Sent with post(), not postSigned(), because `body` already carries its signature.
  const Json reply = post("register", body);
  ASSERT_EQ(reply["status"], 1) << reply;
  EXPECT_EQ(checkToken(reply["accessToken"])["username"], "bob");
  const auto bob = server->account("bob");
  ASSERT_TRUE(bob.has_value());
  EXPECT_TRUE(bob->userNameSettled);
  EXPECT_EQ(bob->email, "bob@example.com");
  EXPECT_EQ(bob->address, "Hà Nội");
  EXPECT_EQ(bob->birthday, "01/02/2000");
  // The stored password must match the decoded one, not the prefixed Base64 sent on the wire.
  EXPECT_TRUE(bob->password.matches("bob pw"));

  EXPECT_EQ(login("bob", "bob pw")["status"], 1);
  // The identical signed body sent again is refused because the name is already taken.
  const Json again = post("register", body);
  EXPECT_EQ(again["status"], 0);
  EXPECT_EQ(again["msg"], std::string(messages::kUserNameTaken));
}

TEST_F(SessionTest, QuickPlayMakesAFreshAccountEachTime) {
  const Json first = quickPlay();
  const Json second = quickPlay();
  ASSERT_EQ(first["status"], 1);
  ASSERT_EQ(second["status"], 1);
  EXPECT_NE(first["id"], second["id"]);
  EXPECT_NE(first["username"], second["username"]);
  // Nothing chosen yet: the player may still pick a name and a password.
  EXPECT_EQ(first["levelUpdate"], false);
  EXPECT_EQ(first["password"], "");
  EXPECT_EQ(checkToken(first["accessToken"])["id"], first["id"]);
  // Four accounts: the two seeded ones plus the two guests made here.
  EXPECT_EQ(server->accounts().size(), 4u);
}

TEST_F(SessionTest, SocialLoginsFindTheAccountOfTheirSocialId) {
  const Json google = socialLogin(5, "g-1");
  ASSERT_EQ(google["status"], 1);
  // The same type and id find the same account again, while a new id makes a new one.
  EXPECT_EQ(socialLogin(5, "g-1")["id"], google["id"]);
  EXPECT_NE(socialLogin(5, "g-2")["id"], google["id"]);
  EXPECT_EQ(google["email"], "an@example.com");
  // The same id under the other network is another player.
  EXPECT_NE(socialLogin(4, "g-1")["id"], google["id"]);

  const Json missing = socialLogin(4, "");
  EXPECT_EQ(missing["status"], 0);
  EXPECT_EQ(missing["msg"], std::string(messages::kMissingSocialId));
  // An unknown loginType is refused with its own message.
  EXPECT_EQ(postSigned("login", {{"loginType", "9"}, {"appId", std::string(kAppId)}})["msg"],
            std::string(messages::kBadLoginType));
}

TEST_F(SessionTest, TheWebSignInRoadEndsInTheAccountOfTheFacebookUser) {
  const FacebookApp& app = options.facebook;
  // The code-for-token exchange, built from the app's settings; the redirect address is
  // form-encoded as a query value.
  const std::string exchange = "/v2.8/oauth/access_token?client_id=" + app.appId +
                               "&redirect_uri=" + KitClient::formEncode(app.redirectUri) +
                               "&client_secret=" + app.secret + "&code=";
  const HttpReply token = get(exchange + std::string(kGraphCode));
  ASSERT_EQ(token.status, 200);
  EXPECT_EQ(token.body["access_token"], std::string(kGraphToken));

  const Json info =
      post("fb_info", {{"appId", std::string(kAppId)}, {"fb_token", std::string(kGraphToken)}});
  ASSERT_EQ(info["status"], 1) << info;
  EXPECT_EQ(info["fb_id"], std::string(kFacebookId));
  const auto sixtyDays = std::chrono::hours(24 * 60);
  // The expiry is the fixed clock plus 60 days (1440 hours, or 5,184,000 seconds), given in
  // seconds since the epoch.
  EXPECT_EQ(info["timeExpire"], std::chrono::duration_cast<std::chrono::seconds>(
                                    (fixedNow() + sixtyDays).time_since_epoch())
                                    .count());
  const std::string longLived = info["long_lived_token"];
  // fb_info issues a token of its own rather than echoing the short-lived one.
  EXPECT_NE(longLived, std::string(kGraphToken));

  // The web sign-in logs in with the long-lived token; the Facebook client with its own.
  const Json viaWeb = socialLogin(4, longLived);
  ASSERT_EQ(viaWeb["status"], 1);
  // Both tokens resolve to the same Facebook user and so to the same account.
  EXPECT_EQ(socialLogin(4, std::string(kGraphToken))["id"], viaWeb["id"]);
  // The account that the first social login created is the last in the list and carries the
  // Facebook id.
  EXPECT_EQ(server->accounts().back().facebookId, std::string(kFacebookId));

  const HttpReply me = get("/me?access_token=" + longLived);
  EXPECT_EQ(me.body["id"], std::string(kFacebookId));
  EXPECT_EQ(me.body["name"], "An");

  // Graph refusals are error objects; "fb_info" refuses what it did not issue.
  const HttpReply badCode = get(exchange + "other-code");
  // A wrong code returns a 400 error object that has a message and no token.
  EXPECT_EQ(badCode.status, 400);
  EXPECT_TRUE(badCode.body["error"].contains("message"));
  EXPECT_FALSE(badCode.body.contains("access_token"));
  EXPECT_EQ(get("/me?access_token=forged").status, 400);
  // fb_info refuses a token it did not issue, with status 0.
  EXPECT_EQ(post("fb_info", {{"appId", std::string(kAppId)}, {"fb_token", "forged"}})["status"], 0);
}

// The dialog the web sign-in opens answers at once for the player the options put at it: back to
// the app's redirect address with the code the Graph stand-in exchanges, or with the refusal.
TEST_F(SessionTest, TheFacebookDialogSendsThePlayerAtItBackToTheGame) {
  // Builds the dialog URL for an app, with the redirect address form-encoded.
  const auto dialog = [](const FacebookApp& app, const std::string& redirectUri) {
    return "/v2.8/dialog/oauth?scope=public_profile,email&client_id=" + app.appId +
           "&redirect_uri=" + KitClient::formEncode(redirectUri);
  };
  const std::string refusal =
      "error=access_denied&error_code=200&error_description=Permissions+error&"
      "error_reason=user_denied#_=_";
  struct Case {
    const char* what;
    std::string redirectUri;
    std::string dialogUser;
    bool declined;
    // The redirect_uri the dialog is opened with; the app's when empty.
    std::string asked;
    int status;
    std::string location;
    std::string_view page;
  };
  const std::string callback = "https://game.example/cb";
  // A success redirect appends the code with "?", or with "&" when the address already has a
  // query, and always ends with "#_=_". A decline carries `refusal`. An unregistered redirect
  // address gets a 400 page, and an empty or unknown dialog user gets a 200 page, each with its
  // message.
  const Case cases[] = {
      {"the player at it", callback, std::string(kFacebookId), false, "", 302,
       callback + "?code=" + std::string(kGraphCode) + "#_=_", ""},
      {"an address with a query of its own", callback + "?from=fb", std::string(kFacebookId), false,
       "", 302, callback + "?from=fb&code=" + std::string(kGraphCode) + "#_=_", ""},
      {"a player who declines", callback, std::string(kFacebookId), true, "", 302,
       callback + "?" + refusal, ""},
      {"an address the app did not register", callback, std::string(kFacebookId), false,
       "https://thief.example/cb", 400, "", messages::kFacebookRedirectRefused},
      {"nobody at it", callback, "", false, "", 200, "", messages::kFacebookNobodyAtDialog},
      {"somebody the Graph stand-in does not know", callback, "fb-unknown", false, "", 200, "",
       messages::kFacebookNobodyAtDialog},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    options.facebook.redirectUri = c.redirectUri;
    options.facebook.dialogUser = c.dialogUser;
    options.facebook.dialogDeclined = c.declined;
    // Each case replaces the server with one started from that case's Facebook options.
    startServer();
    const auto reply =
        client->Get(dialog(options.facebook, c.asked.empty() ? c.redirectUri : c.asked).c_str());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, c.status);
    // get_header_value returns an empty string when the header is absent, which is what the cases
    // without a redirect expect.
    EXPECT_EQ(reply->get_header_value("Location"), c.location);
    if (!c.page.empty()) {
      EXPECT_NE(reply->body.find(c.page), std::string::npos) << reply->body;
    }
  }

  // Another app's dialog sends nobody anywhere.
  FacebookApp other = options.facebook;
  other.appId = "another-app";
  const auto foreign = client->Get(dialog(other, other.redirectUri).c_str());
  ASSERT_TRUE(foreign);
  EXPECT_EQ(foreign->status, 400);
  EXPECT_FALSE(foreign->has_header("Location"));
}

}  // namespace
}  // namespace orvek::server::testing
