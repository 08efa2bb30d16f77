/*
 * Tests the API client's request signing, device-information JSON, toast and login handling, how
 * it stores the login, and its notification observers. Each test reaches the handler through
 * client(), which sets the app id and secret key first, so every signature uses the same key. The
 * signing tests build an APIObject parameter by parameter and compare the digest with fixed
 * values, including once under a Turkish C locale that folds "I" differently. The login tests feed
 * replies to handleLogin and check the names of the events posted on the fixture's bus, the user
 * data that was filled in, and what restartStorage reads back from disk.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Controller/APIHandler.h"
#include "Data/UserData.h"
#include "kit/client/KitFixture.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/SecureStore.h"

namespace orvek {
namespace {

using platform::Dictionary;
using platform::List;
using platform::Value;
using testing::KitFixture;
namespace fs = std::filesystem;

// Parameters in the order they are added, and the digest expected of them.
struct SignatureCase {
  // The label that names the case in failure output.
  const char* name;
  std::vector<std::pair<std::string, std::string>> params;
  const char* expected;
};

class ClientCoreTest : public KitFixture {
 protected:
  // setupAppID runs on every call, so any test can sign requests without a separate setup step.
  std::shared_ptr<APIHandler> client() {
    auto handler = APIHandler::getInstance();
    handler->setupAppID("app-1", "s3cret-key");
    return handler;
  }
  std::string signatureOf(const SignatureCase& c) {
    // The request name does not enter the digest. The "token check" case below uses the name "c"
    // and still expects the same digest as the "check_token" request here.
    APIObject request("https://h/v1/user", "c");
    for (const auto& [key, value] : c.params) {
      request.addParam(key, value);
    }
    return client()->createSignAPIObject(request);
  }
};

// The values are written out here (and their digests computed apart from the kit), so that the
// test pins the wire protocol rather than restating the code.
TEST_F(ClientCoreTest, SignatureOfTheTokenCheckMatchesTheWorkedExample) {
  APIObject request("https://h/v1/user", "check_token");
  request.addParam("accessToken", "tok-123");
  request.addParam("appId", "app-1");
  request.addParam("appsflyer_id", testing::kInstallId);
  request.addParam("ads_id", testing::kAdsId);
  // Sorted: accessToken, ads_id, appId, appsflyer_id.
  EXPECT_EQ(client()->createSignAPIObject(request), "dbfa12332bd547cec89862b754e046b8");
}

TEST_F(ClientCoreTest, SignatureOrderingAndDuplicates) {
  const std::vector<SignatureCase> cases = {
      // A repeated key contributes its first value at each of its places: "x#a#a#key".
      {"duplicate",
       {{"appId", "a"}, {"ads_id", "x"}, {"appId", "b"}},
       "d314d11005eea2da748ffcab1dd0dbf3"},
      // Compared in lower case, where "_" comes before every letter: "u#a#z#key".
      {"case and underscore",
       {{"Zeta", "z"}, {"alpha", "a"}, {"a_b", "u"}},
       "1459a05a446966fdc6ccdd06fc8e699c"},
      // No values at all: the key alone.
      {"no parameters", {}, "e3a2205600879041d8d6f61d1f7385e1"},
  };
  for (const SignatureCase& c : cases) {
    // The case name is added to the message, so a mismatch shows which case failed.
    EXPECT_EQ(signatureOf(c), c.expected) << c.name;
  }
}

// The C library's character classes switched to Turkish for one scope, where "I" folds to a
// dotless "i". The locale is compiled from the system's locale sources (package "locales") into
// a folder of the test's own, so no generated system locale is needed.
class TurkishLocale {
 public:
  // If localedef did not leave an LC_CTYPE file, the constructor returns early. active_ then stays
  // false and previous_ stays empty, so the destructor changes nothing.
  explicit TurkishLocale(const fs::path& folder) {
    const fs::path target = folder / kName;
    const std::string command =
        "localedef -i tr_TR -f ISO-8859-9 '" + target.string() + "' >/dev/null 2>&1";
    // localedef may warn (a non-zero status) and still write the locale: its files decide.
    static_cast<void>(std::system(command.c_str()));
    if (!fs::exists(target / "LC_CTYPE")) {
      return;
    }
    // A null argument only queries the current locale. The returned string may be overwritten by
    // later setlocale calls, so it is copied here, before the switch.
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    previous_ = current ? current : "C";
    ::setenv("LOCPATH", folder.c_str(), 1);
    active_ = std::setlocale(LC_CTYPE, kName) != nullptr;
  }
  TurkishLocale(const TurkishLocale&) = delete;
  TurkishLocale& operator=(const TurkishLocale&) = delete;
  // Restores the previous LC_CTYPE and drops LOCPATH whenever the constructor got as far as
  // recording the old locale, even if the switch itself failed.
  ~TurkishLocale() {
    if (!previous_.empty()) {
      std::setlocale(LC_CTYPE, previous_.c_str());
      ::unsetenv("LOCPATH");
    }
  }

  bool active() const { return active_; }

 private:
  // Used both as the folder name under the target folder and as the locale name given to
  // setlocale.
  static constexpr const char* kName = "tr_TR.ISO-8859-9";
  std::string previous_;
  bool active_ = false;
};

// A game may set any locale; the key order (and so every signature) must stay the protocol's.
TEST_F(ClientCoreTest, SignatureOrderIgnoresTheGamesLocale) {
  const std::vector<SignatureCase> cases = {
      // "appId" before "appsflyer_id".
      {"token check",
       {{"accessToken", "tok-123"},
        {"appId", "app-1"},
        {"appsflyer_id", testing::kInstallId},
        {"ads_id", testing::kAdsId}},
       "dbfa12332bd547cec89862b754e046b8"},
      // "openId" after "openAvatar" and "openEmail":
      // ads#app-1#install#{}#1#5#u#a@x.vn#g-1#An#key.
      {"social login",
       {{"loginType", "5"},
        {"openId", "g-1"},
        {"openName", "An"},
        {"openEmail", "a@x.vn"},
        {"openAvatar", "u"},
        {"appsflyer_id", testing::kInstallId},
        {"ads_id", testing::kAdsId},
        {"deviceOs", "1"},
        {"deviceInfo", "{}"},
        {"appId", "app-1"}},
       "074cf4c176771488600a89181eb0ae2b"},
  };
  TurkishLocale turkish(root_);
  // Without the Turkish locale, this test would prove nothing about locale independence.
  ASSERT_TRUE(turkish.active()) << "localedef could not build tr_TR (package locales)";
  // This checks that case folding really changed. Only then could a comparison that depends on the
  // locale move "appId" relative to "appsflyer_id" and change the expected digests.
  ASSERT_NE(std::tolower('I'), 'i') << "the locale must fold I differently for the test to bite";
  for (const SignatureCase& c : cases) {
    EXPECT_EQ(signatureOf(c), c.expected) << c.name;
  }
}

TEST_F(ClientCoreTest, DeviceInformationDescribesTheDeviceOnceForTheRun) {
  const auto handler = client();
  // The deviceId field takes the fixture's advertising id, and osName is the fixed text "IOS".
  const std::string info = handler->createDeviceInfoJSon();
  EXPECT_EQ(
      info,
      std::string(R"({"deviceId":")") + testing::kAdsId +
          R"(","osName":"IOS","osVersion":"8.0","appName":"Demo Game","appVersion":"1.2.3"})");

  platform::Device::current().setSystemVersion("9.1");
  // The JSON is built once per run. A later change to the system version does not show up in it.
  EXPECT_EQ(handler->createDeviceInfoJSon(), info);
}

// The assertion's text is fixed; the log line before it names the file, its folder and the key.
TEST_F(ClientCoreTest, DeviceInformationNeedsTheAppVersion) {
  const fs::path info = root_ / "bundle" / "Info.plist";
  const struct {
    const char* name;
    bool file;
    std::string logged;
  } cases[] = {
      {"no version", true, info.string() + " has no CFBundleVersion text"},
      {"no Info.plist", false, "there is no Info.plist in " + (root_ / "bundle").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a reset kit and an Info.plist with only a bundle name, so the version
    // key is missing.
    testing::resetKit();
    writeInfoPlist(Dictionary{{"CFBundleName", "Demo Game"}});
    if (!c.file) {
      fs::remove(info);
      // The bundle cache is reset so that the removed file is really seen as missing.
      platform::Bundle::resetCache();
    }
    testing::LogLines log;
    try {
      client()->createDeviceInfoJSon();
      // Reaching this line means the call returned without throwing, which the test treats as a
      // failure.
      FAIL() << "no assertion";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "You must set app version string in Info.plist");
    }
    const std::vector<std::string> lines = log.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), "Assertion failed: You must set app version string in Info.plist");
    // rfind with position 0 is a prefix test. The line must start with the "Orvek: error: " prefix
    // and the logged text, and may go on after it.
    EXPECT_EQ(lines[lines.size() - 2].rfind("Orvek: error: " + c.logged, 0), 0u)
        << lines[lines.size() - 2];
  }
}

TEST_F(ClientCoreTest, ToastOnlyForANonEmptyTextMessage) {
  // Only a non-empty string msg posts ShowToast. An empty string, a number, a null or a missing
  // key post nothing.
  const auto handler = client();
  handler->dispatchMessage(Dictionary{{"msg", "Xin chào"}});
  handler->dispatchMessage(Dictionary{{"msg", ""}});
  handler->dispatchMessage(Dictionary{{"msg", 5}});
  handler->dispatchMessage(Dictionary{{"msg", platform::Null{}}});
  handler->dispatchMessage(Dictionary{});
  ASSERT_EQ(bus().names(), std::vector<std::string>{Event_ShowToast});
  // The toast's payload is the whole message dictionary, not just its text.
  EXPECT_EQ(bus().posts()[0].payload, Value(Dictionary{{"msg", "Xin chào"}}));
}

// Status is read from a number or from text. 1 logs the player in, -1 adds TokenExpired, and 0,
// null or missing show a toast only when msg is non-empty. Status 2 and any non-dictionary reply
// post nothing beyond what each case lists.
TEST_F(ClientCoreTest, LoginReplyConvention) {
  struct Case {
    const char* name;
    std::optional<Value> reply;
    std::vector<std::string> events;
  };
  const std::vector<std::string> success = {Event_HideLoadingView, Event_ATCloseVC,
                                            Response_Login_Success};
  const std::vector<Case> cases = {
      {"no reply", std::nullopt, {Event_HideLoadingView, Response_Login_Fail}},
      {"an array",
       Value(List{Value(Dictionary{{"status", 1}})}),
       {Event_HideLoadingView, Response_Login_Fail}},
      {"status 1", Value(Dictionary{{"status", 1}, {"accessToken", "t"}}), success},
      {"status as text", Value(Dictionary{{"status", "1"}, {"accessToken", "t"}}), success},
      {"status 0",
       Value(Dictionary{{"status", 0}, {"msg", "Sai mật khẩu"}}),
       {Event_HideLoadingView, Event_ShowToast}},
      {"no status", Value(Dictionary{{"msg", "m"}}), {Event_HideLoadingView, Event_ShowToast}},
      {"null status",
       Value(Dictionary{{"status", platform::Null{}}, {"msg", "m"}}),
       {Event_HideLoadingView, Event_ShowToast}},
      {"status 0, empty msg",
       Value(Dictionary{{"status", 0}, {"msg", ""}}),
       {Event_HideLoadingView}},
      {"status -1",
       Value(Dictionary{{"status", -1}, {"msg", "Hết phiên"}}),
       {Event_HideLoadingView, Event_TokenExpired, Event_ShowToast}},
      {"status -1 as text",
       Value(Dictionary{{"status", "-1"}, {"msg", "m"}}),
       {Event_HideLoadingView, Event_TokenExpired, Event_ShowToast}},
      {"status 2", Value(Dictionary{{"status", 2}, {"msg", "m"}}), {Event_HideLoadingView}},
  };
  const auto handler = client();
  for (const Case& c : cases) {
    // Both the bus and the user data are cleared for each case, so the events and isLogin reflect
    // that case alone.
    bus().clear();
    UserData::getInstance()->clearData();
    handler->handleLogin(c.reply, UserData::kLoginTypeAccount);
    EXPECT_EQ(bus().names(), c.events) << c.name;
    // The player counts as logged in exactly in the cases that post the success events.
    EXPECT_EQ(UserData::getInstance()->isLogin(), c.events == success) << c.name;
  }
}

TEST_F(ClientCoreTest, ASuccessfulLoginFillsThePlayerAndKeepsTheToken) {
  const auto handler = client();
  const auto user = UserData::getInstance();
  user->setFacebookPermission("email");
  // Worked values: coin "250" becomes extraCoin 250, levelUpdate " +0012" sets resetUserName,
  // activePhone "no" reads as false, id 42 becomes "42", and the null phone and missing email
  // become "".
  handler->handleLogin(Value(Dictionary{{"status", 1},
                                        {"accessToken", "tok-9"},
                                        {"coin", "250"},
                                        {"password", "from-server"},
                                        {"levelUpdate", " +0012"},
                                        {"activeEmail", true},
                                        {"activePhone", "no"},
                                        {"address", "Hà Nội"},
                                        {"openAvatar", "https://lh3.googleusercontent.com/a.png"},
                                        {"birthday", "01/02/1990"},
                                        {"cmnd", "0123"},
                                        {"time_cmnd", "03/04/2010"},
                                        {"location_cmnd", "HN"},
                                        {"username", "player"},
                                        {"id", 42},
                                        {"phone", platform::Null{}}}),
                       UserData::kLoginTypeGoogle);

  EXPECT_TRUE(user->isLogin());
  EXPECT_EQ(user->loginType(), UserData::kLoginTypeGoogle);
  EXPECT_EQ(user->extraCoin(), 250);
  EXPECT_EQ(user->password(), "from-server");
  EXPECT_TRUE(user->resetUserName());
  EXPECT_TRUE(user->activeEmail());
  EXPECT_FALSE(user->activePhone());
  EXPECT_EQ(user->address(), "Hà Nội");
  EXPECT_EQ(user->openAvatar(), "https://lh3.googleusercontent.com/a.png");
  EXPECT_EQ(user->birthday(), "01/02/1990");
  EXPECT_EQ(user->CMND(), "0123");
  EXPECT_EQ(user->CMNDDate(), "03/04/2010");
  EXPECT_EQ(user->CMNDLocation(), "HN");
  EXPECT_EQ(user->userName(), "player");
  EXPECT_EQ(user->userId(), "42");
  EXPECT_EQ(user->email(), "");
  EXPECT_EQ(user->phone(), "");
  // Untouched by a login.
  EXPECT_EQ(user->facebookPermission(), "email");

  EXPECT_EQ(handler->accessToken(), "tok-9");
  // The stores are reloaded from disk so the checks see what was persisted. The token is in the
  // secure store, the login type is in the defaults, and the token is not in the defaults.
  restartStorage();
  EXPECT_EQ(platform::SecureStore::shared().get("accessToken"), "tok-9");
  EXPECT_EQ(platform::UserDefaults::standard().integerForKey("loginType"),
            UserData::kLoginTypeGoogle);
  EXPECT_FALSE(platform::UserDefaults::standard().contains("accessToken"));
}

TEST_F(ClientCoreTest, RequestEventsWithoutAPayloadSendNothing) {
  testing::LogLines log;
  client();
  for (const char* name : {Request_Login, Request_QuickLogin, Request_Register,
                           Request_FakeRegister, Request_SocialLogin, Request_PaymentIAP}) {
    platform::NotificationCenter::defaultCenter().post(name);
  }
  // Runs any queued work before counting, so a send deferred to the main loop would still be
  // caught.
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(log.count("APIHandler: sending"), 0u);
}

TEST_F(ClientCoreTest, ObservesItsRequestNamesOnce) {
  const auto handler = client();
  auto& bus = platform::NotificationCenter::defaultCenter();
  for (const char* name :
       {Request_Register, Request_Login, Request_UserInfo, Request_SocialLogin, Request_QuickLogin,
        Request_Logout, Request_Captcha, Request_PaymentConfig, Request_PaymentIAP,
        Request_PaymentLog, Request_SDKConfig, Request_FakeRegister, Request_ForgotPassword,
        Request_UpdateInfo, Request_ActiveEmail}) {
    // Exactly one observation per request name for this handler, so each request is handled once.
    EXPECT_EQ(bus.observerCount(handler.get(), name), 1u) << name;
  }
}

}  // namespace
}  // namespace orvek
