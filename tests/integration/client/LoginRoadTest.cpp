/*
 * Checks the client's login roads end to end: password, social and quick logins, registration,
 * token checks, and an access token found in the user defaults. Each test sets the fake server's
 * answer and posts a request event. It then inspects the recorded request (field order, values and
 * signature), the bus events, UserData and the two stores. restartKit resets every singleton and
 * reopens storage, so a test can act as the game's next run over what is on disk. The signatures
 * checked here are md5 of the signed values in lower-case key order, joined by '#', with the key
 * text last.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Controller/APIHandler.h"
#include "Data/SDKConfig.h"
#include "Data/UserData.h"
#include "Utility/StringHelper.h"
#include "View/ATControl/ATButton.h"
#include "integration/client/RoadFixture.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/SecureStore.h"
#include "platform/foundation/UserDefaults.h"

namespace orvek {
namespace {

using platform::Dictionary;
using platform::List;
using platform::Value;
using testing::Answer;
using testing::isEncodedPassword;
using testing::kDeviceInfo;
using testing::RecordedRequest;
using testing::RoadFixture;
using Keys = std::vector<std::string>;

// The id and the coin arrive as text; the tests expect userId "42" and extraCoin 250 as a number.
const Value kLoginReply =
    Dictionary{{"status", 1},          {"msg", ""},    {"accessToken", "tok-abc"}, {"id", "42"},
               {"username", "player"}, {"coin", "250"}};

class LoginRoadTest : public RoadFixture {
 protected:
  // Starts the kit again over what is stored, as the next run of the game would.
  void restartKit() {
    // Singletons are dropped before storage is reopened, and the app ID is set last on the fresh
    // kit.
    SingleInstanceRegistry::resetAll();
    restartStorage();
    Orvek::getInstance()->setAppID(testing::kAppId, testing::kAppKey);
  }

  static std::vector<std::string> rememberedNames() {
    std::vector<std::string> names;
    // Each remembered account becomes "username/password" with the password as typed, so cases can
    // compare plain text.
    for (const AccountModel& account : APIHandler::getInstance()->loadRememberedAccont()) {
      names.push_back(account.username() + "/" + account.password());
    }
    return names;
  }

  void postLogin() {
    // An account login (type 0) whose password holds a space and an '@'; both come back unchanged
    // from the remembered account.
    postAndWait(Request_Login,
                Dictionary{{"loginType", 0}, {"loginName", "player"}, {"password", "p@ss w0rd"}});
  }
};

TEST_F(LoginRoadTest, PasswordLoginSendsTheSignedFormAndLogsThePlayerIn) {
  server().answer("login", Answer::json(kLoginReply));
  // The account must not be remembered before the login has been announced.
  std::vector<std::string> rememberedAtAnnouncement{"not announced"};
  auto owner = std::make_shared<int>(0);
  platform::NotificationCenter::defaultCenter().addObserver(
      owner, Response_Login_Success, [&] { rememberedAtAnnouncement = rememberedNames(); });

  postLogin();

  const RecordedRequest request = server().last("login");
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/v1/user/login");
  EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
  // Content-Length must equal the recorded body size.
  EXPECT_EQ(request.header("Content-Length"), std::to_string(request.body.size()));
  // Fields go out in this order with appId and sign last; the empty captcha is still sent.
  EXPECT_EQ(request.keys(), (Keys{"loginType", "password", "loginName", "captcha", "appsflyer_id",
                                  "ads_id", "deviceOs", "deviceInfo", "appId", "sign"}));
  EXPECT_EQ(request.field("loginType"), "0");
  const std::string password = request.field("password").value_or("");
  // Only the shape of the sent password and its given Base64 part are checked, since the rest
  // varies per request.
  EXPECT_TRUE(isEncodedPassword(password, "cEBzcyB3MHJk")) << password;
  EXPECT_EQ(request.field("loginName"), "player");
  EXPECT_EQ(request.field("captcha"), "");
  EXPECT_EQ(request.field("appsflyer_id"), testing::kInstallId);
  EXPECT_EQ(request.field("ads_id"), testing::kAdsId);
  EXPECT_EQ(request.field("deviceOs"), "1");
  EXPECT_EQ(request.field("deviceInfo"), kDeviceInfo);
  EXPECT_EQ(request.field("appId"), testing::kAppId);
  // Keys in lower-case order: ads_id, appid, appsflyer_id, captcha, deviceinfo, deviceos,
  // loginname, logintype, password. The password is random, so the signature is checked over the
  // encoded text that was actually sent.
  EXPECT_EQ(request.field("sign"),
            StringHelper::md5(std::string(testing::kAdsId) + "#app-1#" + testing::kInstallId +
                              "##" + kDeviceInfo + "#1#player#0#" + password + "#s3cret-key"));

  // The loading view is hidden and the dialog closed before success is announced.
  EXPECT_EQ(bus().names(),
            (Keys{Request_Login, Event_HideLoadingView, Event_ATCloseVC, Response_Login_Success}));
  // Nothing is remembered at the announcement; by the time postAndWait returns, the account is
  // stored with its plain password.
  EXPECT_TRUE(rememberedAtAnnouncement.empty());
  EXPECT_EQ(rememberedNames(), (Keys{"player/p@ss w0rd"}));

  const auto user = UserData::getInstance();
  EXPECT_TRUE(user->isLogin());
  EXPECT_EQ(user->userId(), "42");
  EXPECT_EQ(user->extraCoin(), 250);
  EXPECT_EQ(APIHandler::getInstance()->accessToken(), "tok-abc");
  // Reopening storage shows the token and the login type reached disk, not only memory.
  restartStorage();
  EXPECT_EQ(platform::SecureStore::shared().get("accessToken"), "tok-abc");
  EXPECT_EQ(platform::UserDefaults::standard().objectForKey("loginType"), Value(0));
}

TEST_F(LoginRoadTest, LoginReplyConventionOverTheWire) {
  struct Case {
    const char* name;
    Answer answer;
    Keys events;
    bool loggedIn;
  };
  // A JSON object with status 1, as a number or text, is a success whatever the HTTP status.
  // Status 0 and -1 get a toast instead of the fail event, and -1 announces the expired token
  // first. Anything that is not an object, a 404 included, gets Response_Login_Fail.
  const Keys success = {Request_Login, Event_HideLoadingView, Event_ATCloseVC,
                        Response_Login_Success};
  const Keys failed = {Request_Login, Event_HideLoadingView, Response_Login_Fail};
  const std::vector<Case> cases = {
      {"status 1", Answer::json(kLoginReply), success, true},
      {"status 1 as text", Answer::json(Dictionary{{"status", "1"}, {"accessToken", "t"}}), success,
       true},
      {"HTTP 500 with a JSON object",
       Answer::json(Dictionary{{"status", 1}, {"accessToken", "t"}}, 500), success, true},
      {"status 0",
       Answer::json(Dictionary{{"status", 0}, {"msg", "Sai mật khẩu"}}),
       {Request_Login, Event_HideLoadingView, Event_ShowToast},
       false},
      {"status -1",
       Answer::json(Dictionary{{"status", -1}, {"msg", "Hết phiên"}}),
       {Request_Login, Event_HideLoadingView, Event_TokenExpired, Event_ShowToast},
       false},
      {"plain text", Answer::text("Service Unavailable"), failed, false},
      {"a JSON array", Answer::json(List{Value(Dictionary{{"status", 1}})}), failed, false},
      {"nothing (404)", Answer::text("", 404), failed, false},
  };
  for (const Case& c : cases) {
    server().answer("login", c.answer);
    // Each case starts logged out, with no remembered accounts and an empty bus, so the events and
    // counts belong to that case alone.
    UserData::getInstance()->clearData();
    platform::SecureStore::shared().remove("remember_accounts");
    bus().clear();
    postLogin();
    EXPECT_EQ(bus().names(), c.events) << c.name;
    EXPECT_EQ(UserData::getInstance()->isLogin(), c.loggedIn) << c.name;
    // Only a successful login is remembered.
    EXPECT_EQ(rememberedNames().size(), c.loggedIn ? 1u : 0u) << c.name;
  }
  EXPECT_EQ(bus().payloadOf(Event_ShowToast), Value());  // the last case toasted nothing
}

TEST_F(LoginRoadTest, TokenCheckUsesTheStoredTokenAndItsLoginType) {
  // The token and the Facebook login type are stored first; the restart then makes the check start
  // from disk.
  logIn("stored-tok", UserData::kLoginTypeFacebook);
  restartKit();
  server().answer("check_token", Answer::json(kLoginReply));

  postAndWait(Request_UserInfo);

  const RecordedRequest request = server().last("check_token");
  // The check sends only the token, appId, the two device identifiers and the signature.
  EXPECT_EQ(request.keys(), (Keys{"accessToken", "appId", "appsflyer_id", "ads_id", "sign"}));
  EXPECT_EQ(request.field("accessToken"), "stored-tok");
  // In lower-case key order (accesstoken, ads_id, appid, appsflyer_id) the signed text is
  // "stored-tok#" + ads id + "#app-1#" + install id + "#s3cret-key".
  EXPECT_EQ(request.field("sign"),
            StringHelper::md5(std::string("stored-tok#") + testing::kAdsId + "#app-1#" +
                              testing::kInstallId + "#s3cret-key"));
  EXPECT_EQ(bus().names(), (Keys{Request_UserInfo, Event_HideLoadingView, Event_ATCloseVC,
                                 Response_Login_Success}));
  // kLoginReply has no login type, so the stored Facebook type stays, in memory and in the
  // defaults.
  EXPECT_EQ(UserData::getInstance()->loginType(), UserData::kLoginTypeFacebook);
  EXPECT_EQ(platform::UserDefaults::standard().integerForKey("loginType"),
            UserData::kLoginTypeFacebook);
  // The reply's token replaces the stored one.
  EXPECT_EQ(APIHandler::getInstance()->accessToken(), "tok-abc");
}

TEST_F(LoginRoadTest, TokenCheckWithALegacyTokenMovesItToTheSecureStore) {
  // A token in the defaults rather than the secure store, with the data folder left as the fixture
  // made it.
  platform::UserDefaults::standard().set("accessToken", "legacy-tok");
  restartKit();
  // A 404 keeps the test on the move alone: no login follows.
  server().answer("check_token", Answer::text("", 404));

  postAndWait(Request_UserInfo);

  EXPECT_EQ(server().last("check_token").field("accessToken"), "legacy-tok");
  // The token is moved even though the check failed: gone from the defaults and present in the
  // secure store.
  EXPECT_FALSE(platform::UserDefaults::standard().contains("accessToken"));
  EXPECT_EQ(platform::SecureStore::shared().get("accessToken"), "legacy-tok");
  // No reply: nobody is logged in.
  EXPECT_EQ(bus().names(), (Keys{Request_UserInfo, Event_HideLoadingView, Response_Login_Fail}));
  EXPECT_FALSE(UserData::getInstance()->isLogin());
}

// A token planted in the defaults of a data folder anyone may write never reaches the server and
// never signs the player in: the check goes out without a token, nothing is moved, and the token
// is dropped from the defaults.
TEST_F(LoginRoadTest, TokenCheckIgnoresALegacyTokenOthersCouldHavePlanted) {
  platform::UserDefaults::standard().set("accessToken", "planted-tok");
  // Making the data folder writable by anyone before the restart is what makes the kit refuse the
  // token found there.
  ASSERT_EQ(::chmod(platform::Environment::dataDirectory().c_str(), 0777), 0);
  restartKit();
  server().answer("check_token", Answer::text("", 404));

  postAndWait(Request_UserInfo);

  EXPECT_EQ(server().last("check_token").field("accessToken"), "");
  EXPECT_FALSE(platform::UserDefaults::standard().contains("accessToken"));
  EXPECT_FALSE(platform::SecureStore::shared().get("accessToken").has_value());
  EXPECT_FALSE(UserData::getInstance()->isLogin());
  // The drop is logged exactly once.
  EXPECT_EQ(log().count("dropped the secrets an older version left in"), 1u);
}

// The road a planted token would take to a silent login: ignored at the first run but kept, it
// would go back to disk with the player's next change of the defaults, in a file of the player's
// own; once the player made the data folder private, the next run would trust it. Dropped at the
// first run, it never comes back.
TEST_F(LoginRoadTest, APlantedTokenSignsInOnNoLaterRun) {
  namespace fs = std::filesystem;
  const fs::path data = platform::Environment::dataDirectory();
  // Sibling path where the link case parks the real folder while a symlink takes its name.
  const fs::path real = data.string() + "-real";
  // Each case exposes the folder before the first run and undoes that before the second, so the
  // next case does not start from an exposed folder.
  const struct {
    const char* name;
    std::function<void()> exposeFolder;
    std::function<void()> makeFolderPrivate;
  } cases[] = {
      {"a data folder others may write", [&] { ASSERT_EQ(::chmod(data.c_str(), 0777), 0); },
       [&] { ASSERT_EQ(::chmod(data.c_str(), 0700), 0); }},
      {"a data folder that is a link",
       [&] {
         fs::rename(data, real);
         // The folder moves to real and a directory symlink takes its old path, so the data path
         // now resolves through a link.
         fs::create_directory_symlink(real, data);
       },
       [&] {
         // Removing the symlink removes only the link; the folder is then moved back under its
         // name.
         fs::remove(data);
         fs::rename(real, data);
       }},
  };
  for (const auto& c : cases) {
    // Labels every failure in this iteration with the case name.
    SCOPED_TRACE(c.name);
    platform::UserDefaults::standard().set("accessToken", "planted-tok");
    c.exposeFolder();

    // The first run: the launcher is dragged, and the defaults keep its place.
    restartKit();
    // Storing a launcher position is a change to the defaults, and it writes the file a kept token
    // would be saved in.
    ASSERT_TRUE(platform::UserDefaults::standard().set(ATButton::kPosXKey, 12));
    struct stat info {};
    ASSERT_EQ(::stat(platform::UserDefaults::standard().filePath().c_str(), &info), 0);
    // The defaults file must be readable and writable by its owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The folder is made private before the second run, the point at which a kept token would be
    // trusted.
    c.makeFolderPrivate();
    restartKit();
    server().answer("check_token", Answer::text("", 404));
    postAndWait(Request_UserInfo);

    // The second run has no token to send, signs nobody in, and neither store holds the token.
    EXPECT_EQ(server().last("check_token").field("accessToken"), "");
    EXPECT_FALSE(UserData::getInstance()->isLogin());
    EXPECT_FALSE(platform::UserDefaults::standard().contains("accessToken"));
    EXPECT_FALSE(platform::SecureStore::shared().get("accessToken").has_value());
  }
}

TEST_F(LoginRoadTest, AnExpiredTokenIsAnnouncedBeforeTheMessage) {
  logIn("old-tok", UserData::kLoginTypeAccount);
  server().answer("check_token", Answer::json(Dictionary{{"status", -1}, {"msg", "Hết hạn"}}));

  postAndWait(Request_UserInfo);

  // The expiry is announced before the toast, and the toast at index 3 carries the server's
  // message as its payload.
  ASSERT_EQ(bus().names(),
            (Keys{Request_UserInfo, Event_HideLoadingView, Event_TokenExpired, Event_ShowToast}));
  EXPECT_EQ(bus().posts()[3].payload, Value(Dictionary{{"msg", "Hết hạn"}}));
}

// Unlike the password login, registration remembers the account before announcing success.
TEST_F(LoginRoadTest, RegistrationSignsTheAccountFieldsAndRemembersBeforeAnnouncing) {
  server().answer("register", Answer::json(kLoginReply));
  std::vector<std::string> rememberedAtAnnouncement;
  auto owner = std::make_shared<int>(0);
  platform::NotificationCenter::defaultCenter().addObserver(
      owner, Response_Login_Success, [&] { rememberedAtAnnouncement = rememberedNames(); });

  postAndWait(Request_Register, Dictionary{{"loginType", 0},
                                           {"loginName", "newbie"},
                                           {"password", "mật khẩu"},
                                           {"time_cmnd", "03/04/2010"},
                                           {"location_cmnd", "HN"},
                                           {"cmnd", "0123"},
                                           {"birthday", "01/02/2000"},
                                           {"address", "Hà Nội"},
                                           {"email", "a@b.vn"},
                                           {"phone", "0900"}});

  const RecordedRequest request = server().last("register");
  // The account fields come after sign, and the payload's email goes out as mail.
  EXPECT_EQ(request.keys(),
            (Keys{"loginType", "password", "loginName", "captcha", "deviceOs", "deviceInfo",
                  "appId", "sign", "birthday", "appsflyer_id", "ads_id", "address", "cmnd",
                  "time_cmnd", "location_cmnd", "mail", "phone"}));
  const std::string password = request.field("password").value_or("");
  // The non-ASCII password is encoded the same way, to the given Base64 part.
  EXPECT_TRUE(isEncodedPassword(password, "beC1zSTqy4hrikk7")) << password;
  EXPECT_EQ(request.field("mail"), "a@b.vn");
  EXPECT_EQ(request.field("birthday"), "01/02/2000");
  // In the body the birthday is form-encoded, its slashes as %2F, while field() returns the
  // decoded value.
  EXPECT_NE(request.body.find("birthday=01%2F02%2F2000"), std::string::npos);
  // Only the fields before "sign": appid, captcha, deviceinfo, deviceos, loginname, logintype,
  // password.
  EXPECT_EQ(request.field("sign"),
            StringHelper::md5("app-1##" + kDeviceInfo + "#1#newbie#0#" + password + "#s3cret-key"));
  // The account is already remembered, with its plain password, when success is announced.
  EXPECT_EQ(rememberedAtAnnouncement, (Keys{"newbie/mật khẩu"}));
}

TEST_F(LoginRoadTest, SocialLoginIdentifiesThePlayer) {
  struct Case {
    const char* name;
    std::int64_t loginType;
    bool usingFacebookClient;
    Value accessToken;  // nil: not in the payload
    std::string openId;
  };
  // With the Facebook client, its token is sent as openId, or an empty openId when no token is
  // given. Without the client, and for Google (type 5), the payload's openId is sent. accessToken
  // and fb_id from the payload never go out.
  const std::vector<Case> cases = {
      {"Facebook client: its token", 4, true, "fb-client-token", "fb-client-token"},
      {"Facebook client without a token", 4, true, Value(), ""},
      {"Facebook web sign-in: the id", 4, false, "ignored", "fb-id-1"},
      {"Google: always the id", 5, true, "ignored", "fb-id-1"},
  };
  server().answer("login", Answer::json(kLoginReply));
  for (const Case& c : cases) {
    // Set per case because the choice of openId depends on it.
    SDKConfig::getInstance()->setIsUsingFacebookSDK(c.usingFacebookClient);
    Dictionary payload{{"loginType", c.loginType},
                       {"openId", "fb-id-1"},
                       {"openName", "Ann"},
                       {"openEmail", "ann@example.com"},
                       {"openAvatar", "https://graph.example/fb-id-1/picture"},
                       {"fb_id", "not sent"}};
    if (!c.accessToken.isNil()) {
      payload.emplace("accessToken", c.accessToken);
    }
    postAndWait(Request_SocialLogin, payload);
    const RecordedRequest request = server().last("login");
    EXPECT_EQ(request.keys(),
              (Keys{"loginType", "openId", "openName", "openEmail", "openAvatar", "appsflyer_id",
                    "ads_id", "deviceOs", "deviceInfo", "appId", "sign"}))
        << c.name;
    EXPECT_EQ(request.field("loginType"), std::to_string(c.loginType)) << c.name;
    EXPECT_EQ(request.field("openId"), c.openId) << c.name;
    // The payload's login type becomes the player's type.
    EXPECT_EQ(UserData::getInstance()->loginType(), c.loginType) << c.name;
  }
  // Social logins remember nothing.
  EXPECT_TRUE(rememberedNames().empty());
}

TEST_F(LoginRoadTest, QuickLoginSendsNoAccount) {
  server().answer("login", Answer::json(kLoginReply));
  // Type 3 sends no name or password but still an empty captcha, and is stored as
  // kLoginTypeQuickPlay with no account remembered.
  postAndWait(Request_QuickLogin, Dictionary{{"loginType", 3}});
  const RecordedRequest request = server().last("login");
  EXPECT_EQ(request.keys(), (Keys{"loginType", "captcha", "appsflyer_id", "ads_id", "deviceOs",
                                  "deviceInfo", "appId", "sign"}));
  EXPECT_EQ(request.field("loginType"), "3");
  EXPECT_EQ(UserData::getInstance()->loginType(), UserData::kLoginTypeQuickPlay);
  EXPECT_TRUE(rememberedNames().empty());
}

}  // namespace
}  // namespace orvek
