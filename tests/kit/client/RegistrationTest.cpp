/*
 * Checks that only a register answer with status 1 adds an account to the list APIHandler
 * remembers. One account, "old"/"pw", is remembered first. Each case then sets the recording
 * server's answer for "register", posts Request_Register and waits, and compares the remembered
 * list. The cases share state and run in order, so the accepted case must stay last; placed
 * earlier, it would make every later case see two accounts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controller/APIHandler.h"
#include "integration/client/RecordingServer.h"
#include "integration/client/RoadFixture.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::List;
using Names = std::vector<std::string>;

class RegistrationTest : public RoadFixture {
 protected:
  // Writes each account as username/password so a mismatch shows both fields.
  static Names rememberedAccounts() {
    Names names;
    for (const AccountModel& account : APIHandler::getInstance()->loadRememberedAccont()) {
      names.push_back(account.username() + "/" + account.password());
    }
    return names;
  }
};

// Only an accepted registration may join the accounts the login screen offers; any other answer
// must leave them as they were.
TEST_F(RegistrationTest, OnlyAnAcceptedRegistrationIsRemembered) {
  const struct {
    const char* name;
    Answer answer;
    // The remembered list expected after this case's post.
    Names remembered;
  } cases[] = {
      {"refused",
       Answer::json(Dictionary{{"status", 0}, {"msg", "Tên đăng nhập đã tồn tại"}}),
       {"old/pw"}},
      {"refused as text", Answer::json(Dictionary{{"status", "0"}}), {"old/pw"}},
      {"token expired", Answer::json(Dictionary{{"status", -1}, {"msg", "m"}}), {"old/pw"}},
      {"another status", Answer::json(Dictionary{{"status", 2}}), {"old/pw"}},
      {"no status", Answer::json(Dictionary{{"accessToken", "t"}}), {"old/pw"}},
      {"a list", Answer::json(List{Dictionary{{"status", 1}}}), {"old/pw"}},
      {"no reply", Answer::text("Bad Gateway", 502), {"old/pw"}},
      // The control: the same post does remember once the server accepts it.
      {"accepted",
       Answer::json(Dictionary{{"status", 1}, {"accessToken", "t"}, {"username", "newbie"}}),
       {"old/pw", "newbie/mật khẩu"}},
  };
  APIHandler::getInstance()->rememberAccount("old", "pw");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the previous case's answer for the "register" command.
    server().answer("register", c.answer);
    postAndWait(Request_Register, Dictionary{{"loginType", 0},
                                             {"loginName", "newbie"},
                                             {"password", "mật khẩu"},
                                             {"email", "a@b.vn"}});
    // The accepted case adds "newbie" with the password that was posted, because the answer
    // carries no password.
    EXPECT_EQ(rememberedAccounts(), c.remembered);
  }
}

}  // namespace
}  // namespace orvek::testing
