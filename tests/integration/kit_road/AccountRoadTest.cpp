#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Controller/APIHandler.h"
#include "Data/UserData.h"
#include "Orvek.h"
#include "View/Screen/VCBase.h"
#include "integration/kit_road/KitRoadFixture.h"
#include "platform/ui/NavigationController.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::Value;
using Names = std::vector<std::string>;

struct Remembered {
  std::string user;
  std::string password;
  bool operator==(const Remembered&) const = default;
};

void PrintTo(const Remembered& r, std::ostream* out) {
  *out << "{" << r.user << ", " << r.password << "}";
}

std::vector<Remembered> rememberedAccounts() {
  std::vector<Remembered> out;
  for (const AccountModel& account : APIHandler::getInstance()->loadRememberedAccont()) {
    out.push_back({account.username(), account.password()});
  }
  return out;
}

// The dictionary the game's login callback gets for a server account and the token it holds.
Value loginDictionary(const server::Account& account, const std::string& token) {
  return Dictionary{{"userID", account.id}, {"username", account.userName}, {"accessToken", token}};
}

class AccountRoadTest : public KitRoadFixture {
 protected:
  // The reply statuses of the server to each `command` it received so far.
  std::vector<int> statusesOf(const std::string& command) {
    std::vector<int> out;
    for (const auto& request : server().receivedRequests()) {
      if (request.command == command) {
        out.push_back(request.status);
      }
    }
    return out;
  }
};

// Registration is not on a screen yet: the bus request alone makes the account on the server,
// logs the new player in, tells the game and remembers the account as typed.
TEST_F(AccountRoadTest, RegisterOnTheBusCreatesTheAccountAndLogsItIn) {
  const std::string name = "lan.anh";
  const std::string password = "mới & khó+1";
  post(Request_Register, Dictionary{{"loginType", 0},
                                    {"loginName", name},
                                    {"password", password},
                                    {"confirmPass", password},
                                    {"email", "lan@example.com"},
                                    {"phone", "0987654321"},
                                    {"address", "Huế"},
                                    {"birthday", "02/09/1990"},
                                    {"cmnd", ""},
                                    {"time_cmnd", ""},
                                    {"location_cmnd", ""},
                                    {"checkbox", 1}});
  ASSERT_TRUE(waitFor([&] { return !game().logins.empty(); }));

  const auto account = server().account(name);
  ASSERT_TRUE(account);
  EXPECT_EQ(account->email, "lan@example.com");
  EXPECT_EQ(account->phone, "0987654321");
  EXPECT_EQ(account->address, "Huế");
  EXPECT_FALSE(storedToken().empty());
  EXPECT_EQ(game().logins.front(), loginDictionary(*account, storedToken()));
  EXPECT_EQ(rememberedAccounts(), (std::vector<Remembered>{{name, password}}));
  EXPECT_TRUE(UserData::getInstance()->isLogin());
  EXPECT_EQ(toasts(), Names{}) << "a successful login shows no message";

  // The password reached the server intact: the new account logs in with it.
  post(Request_Logout);
  ASSERT_TRUE(waitFor([&] { return !game().order.empty() && game().order.back() == "logout"; }));
  ASSERT_NO_FATAL_FAILURE(logIn(name, password));
  EXPECT_EQ(game().logins.back()["userID"], Value(account->id));
}

// Both registration commands, end to end: the parameters in the order the server reads them,
// a signature the server accepts, and what each reply does to the player's state.
TEST_F(AccountRoadTest, RegistrationCommandsSendTheirParametersInOrderSignedAndActOnTheReply) {
  struct Case {
    const char* request;
    std::vector<std::string> keys;
    bool remembered;
  };
  const Case cases[] = {
      {Request_Register,
       {"loginType", "password", "loginName", "captcha", "deviceOs", "deviceInfo", "appId", "sign",
        "birthday", "appsflyer_id", "ads_id", "address", "cmnd", "time_cmnd", "location_cmnd",
        "mail", "phone"},
       true},
      {Request_FakeRegister,
       {"loginType", "password", "loginName", "fullName", "birthday", "cmnd", "address",
        "appsflyer_id", "ads_id", "captcha", "deviceOs", "deviceInfo", "appId", "sign"},
       false},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    const std::string name = "moi." + std::to_string(++round);
    const std::string password = "mới & khó+" + std::to_string(round);
    const std::size_t loginsBefore = game().logins.size();
    post(c.request, Dictionary{{"loginType", 0},
                               {"loginName", name},
                               {"password", password},
                               {"fullName", "Nguyễn Văn Mới"},
                               {"email", "moi@example.com"},
                               {"phone", "0987000111"},
                               {"address", "Huế"},
                               {"birthday", "02/09/1990"},
                               {"cmnd", "0123"},
                               {"time_cmnd", "01/01/2010"},
                               {"location_cmnd", "Huế"}});
    ASSERT_TRUE(waitFor([&] { return game().logins.size() > loginsBefore; }))
        << ::testing::PrintToString(statusesOf("register"));

    const auto requests = server().receivedRequests();
    const auto found = std::find_if(requests.rbegin(), requests.rend(),
                                    [](const auto& r) { return r.command == "register"; });
    ASSERT_NE(found, requests.rend());
    const auto& request = *found;
    std::vector<std::string> keys;
    for (const auto& [key, value] : request.form) {
      keys.push_back(key);
    }
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(request.status, 1) << "the server took the signature";
    const auto account = server().account(name);
    ASSERT_TRUE(account);
    EXPECT_EQ(game().logins.back(), loginDictionary(*account, storedToken()));
    EXPECT_TRUE(UserData::getInstance()->isLogin());
    const auto remembered = rememberedAccounts();
    const bool rememberedAsTyped =
        !remembered.empty() && remembered.back() == Remembered{name, password};
    EXPECT_EQ(rememberedAsTyped, c.remembered);

    // The password reached the server as the player typed it.
    post(Request_Logout);
    ASSERT_TRUE(waitFor([&] { return game().order.back() == "logout"; }));
    ASSERT_NO_FATAL_FAILURE(logIn(name, password));
    EXPECT_EQ(game().logins.back()["userID"], Value(account->id));
    post(Request_Logout);
    ASSERT_TRUE(waitFor([&] { return game().order.back() == "logout"; }));
  }
}

// Refusals reach the player as the server's message; nothing is stored, the game hears nothing.
TEST_F(AccountRoadTest, RefusedRegistrationOrLoginShowsTheServersMessageOnly) {
  struct Case {
    const char* request;
    const char* name;
    const char* password;
    const char* message;
  };
  const Case cases[] = {
      {Request_Register, kPlayer, "anything", "Tên đăng nhập đã tồn tại"},
      {Request_Login, kPlayer, "wrong password", "Tên đăng nhập hoặc mật khẩu không đúng"},
      {Request_Login, "nobody", kPlayerPassword, "Tên đăng nhập hoặc mật khẩu không đúng"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.request) + " " + c.name);
    bus().clear();
    post(c.request, Dictionary{{"loginType", 0}, {"loginName", c.name}, {"password", c.password}});
    ASSERT_TRUE(waitFor([&] { return !toasts().empty(); }));
    EXPECT_EQ(toasts(), Names{c.message});
    EXPECT_TRUE(bus().saw(Event_HideLoadingView)) << "the busy indicator goes";
    EXPECT_FALSE(bus().saw(Response_Login_Success));
  }
  EXPECT_TRUE(game().order.empty());
  EXPECT_EQ(storedToken(), "");
  EXPECT_TRUE(rememberedAccounts().empty());
  EXPECT_FALSE(UserData::getInstance()->isLogin());
}

// Password login tells the game and remembers the account; a relaunch over the same data logs
// in silently with the stored token, and the remembered account is still there.
TEST_F(AccountRoadTest, PasswordLoginThenRelaunchLogsInSilently) {
  EXPECT_FALSE(Orvek::getInstance()->silentLogin()) << "nothing stored yet";
  ASSERT_NO_FATAL_FAILURE(logIn(kPlayer, kPlayerPassword));
  const auto account = server().account(kPlayer);
  ASSERT_TRUE(account);
  const std::string token = storedToken();
  ASSERT_FALSE(token.empty());
  EXPECT_EQ(game().logins, std::vector<Value>{loginDictionary(*account, token)});
  EXPECT_EQ(Orvek::getInstance()->getExtraCoin(), kPlayerCoins);
  EXPECT_EQ(rememberedAccounts(), (std::vector<Remembered>{{kPlayer, kPlayerPassword}}));
  EXPECT_EQ(platform::UserDefaults::standard().stringForKey("accessToken"), std::nullopt)
      << "no secret in the user defaults";

  relaunch();
  EXPECT_FALSE(UserData::getInstance()->isLogin());
  EXPECT_EQ(APIHandler::getInstance()->accessToken(), token) << "restored from the data folder";
  EXPECT_TRUE(Orvek::getInstance()->silentLogin());
  ASSERT_TRUE(waitFor([&] { return !game().logins.empty(); }));
  EXPECT_EQ(game().logins.front(), loginDictionary(*account, token));
  EXPECT_TRUE(UserData::getInstance()->isLogin());
  EXPECT_EQ(UserData::getInstance()->loginType(), UserData::kLoginTypeAccount);
  EXPECT_EQ(rememberedAccounts(), (std::vector<Remembered>{{kPlayer, kPlayerPassword}}));
  EXPECT_EQ(statusesOf("check_token"), std::vector<int>{1});
}

// Logout: the server ends the token, the game is told, the stored token is gone and the next
// launch has nothing to log in with silently.
TEST_F(AccountRoadTest, LogoutTellsTheGameAndForgetsTheToken) {
  ASSERT_NO_FATAL_FAILURE(logIn(kPlayer, kPlayerPassword));
  const std::string token = storedToken();
  ASSERT_FALSE(token.empty());
  clearGameCallbacks();
  post(Event_ShowLoadingView);
  post(Request_Logout);
  ASSERT_TRUE(waitFor([&] { return !game().order.empty() && game().order.back() == "logout"; }));

  EXPECT_EQ(game().order, (Names{"closed", "logout"}));
  EXPECT_EQ(storedToken(), "");
  EXPECT_EQ(APIHandler::getInstance()->accessToken(), "");
  EXPECT_FALSE(UserData::getInstance()->isLogin());
  EXPECT_EQ(toasts(), Names{}) << "a logout that went through says nothing";
  EXPECT_EQ(statusesOf("logout"), std::vector<int>{1});
  EXPECT_FALSE(server().expireToken(token)) << "the server no longer knows the token";
  EXPECT_EQ(rememberedAccounts(), (std::vector<Remembered>{{kPlayer, kPlayerPassword}}))
      << "the login screen still offers the account";

  relaunch();
  EXPECT_FALSE(Orvek::getInstance()->silentLogin());
}

// Once the server lets the token lapse, the next signed command that carries it answers -1: the
// kit signs the player out locally, shows the login screen and tells the game. Whether the
// lapse shows in a token check, a logout, or the silent login of the next launch.
TEST_F(AccountRoadTest, ExpiredTokenSignsOutAndShowsTheLoginScreen) {
  const std::pair<const char*, std::function<void()>> triggers[] = {
      {"token check", [&] { post(Request_UserInfo); }},
      {"logout", [&] { post(Request_Logout); }},
      {"silent login at the next launch",
       [&] {
         relaunch();
         EXPECT_TRUE(Orvek::getInstance()->silentLogin());
       }},
  };
  for (const auto& [name, trigger] : triggers) {
    SCOPED_TRACE(name);
    ASSERT_NO_FATAL_FAILURE(logIn(kPlayer, kPlayerPassword));
    ASSERT_FALSE(storedToken().empty());
    ASSERT_GE(server().expireTokensOf(kPlayer), 1u);
    bus().clear();
    clearGameCallbacks();

    trigger();
    ASSERT_TRUE(waitFor([&] { return bus().saw(Event_CallbackToGameLogout); }));

    EXPECT_EQ(toasts(), Names{"Phiên đăng nhập đã hết hạn, vui lòng đăng nhập lại"});
    EXPECT_EQ(game().order, (Names{"closed", "shown", "logout"}));
    EXPECT_EQ(storedToken(), "");
    EXPECT_FALSE(UserData::getInstance()->isLogin());
    auto login = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        rootController()->presentedViewController());
    ASSERT_TRUE(login) << "the login screen is presented";
    EXPECT_TRUE(std::dynamic_pointer_cast<VCBase>(login->topViewController()));
    // The player logs in again from there.
    rootController()->dismissViewController(false);
  }
}

// Play now makes a fresh account on the server; it is not remembered (it has no password), but
// its token logs it in silently at the next launch.
TEST_F(AccountRoadTest, PlayNowAccountComesBackAtTheNextLaunch) {
  post(Event_ShowLoadingView);
  post(Request_QuickLogin, Dictionary{{"loginType", 3}});
  ASSERT_TRUE(waitFor([&] { return !game().logins.empty(); }));

  std::optional<server::Account> guest;
  for (const server::Account& account : server().accounts()) {
    if (account.userName != kPlayer) {
      guest = account;
    }
  }
  ASSERT_TRUE(guest) << "the server made an account";
  const std::string token = storedToken();
  EXPECT_EQ(game().logins.front(), loginDictionary(*guest, token));
  EXPECT_TRUE(rememberedAccounts().empty());

  relaunch();
  ASSERT_TRUE(Orvek::getInstance()->silentLogin());
  ASSERT_TRUE(waitFor([&] { return !game().logins.empty(); }));
  EXPECT_EQ(game().logins.front(), loginDictionary(*guest, token));
  EXPECT_EQ(UserData::getInstance()->loginType(), UserData::kLoginTypeQuickPlay);
  EXPECT_EQ(server().accounts().size(), 2u) << "no second guest";
}

}  // namespace
}  // namespace orvek::testing
