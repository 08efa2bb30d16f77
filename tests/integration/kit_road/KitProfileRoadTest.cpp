#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Controller/APIHandler.h"
#include "Data/UserData.h"
#include "integration/kit_road/KitRoadFixture.h"
#include "tools/account-server/Messages.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::Value;
using Names = std::vector<std::string>;
namespace messages = server::messages;

// A second player whose contacts the server already trusts, so that recovery can reach them.
constexpr const char* kRecoverer = "hoa";
constexpr const char* kRecovererEmail = "hoa@example.com";
constexpr const char* kRecovererPhone = "0900000001";

struct Heard {
  int calls = 0;
  bool success = false;
  Value reply;
};

class KitProfileRoadTest : public KitRoadFixture {
 protected:
  void configure(server::AccountServerOptions& options) override {
    server::SeedAccount recoverer;
    recoverer.userName = kRecoverer;
    recoverer.password = "quên mất";
    recoverer.email = kRecovererEmail;
    recoverer.phone = kRecovererPhone;
    recoverer.emailVerified = true;
    recoverer.phoneVerified = true;
    options.accounts.push_back(recoverer);
  }

  // Runs one of the client's callback commands and waits for its completion.
  static Heard call(const std::function<void(APIHandler&, APIHandler::Completion)>& command) {
    Heard heard;
    command(*APIHandler::getInstance(), [&heard](bool success, const Value& reply) {
      ++heard.calls;
      heard.success = success;
      heard.reply = reply;
    });
    EXPECT_TRUE(waitFor([&] { return heard.calls > 0; }));
    platform::RunLoop::main().runUntilIdle();
    return heard;
  }

  void logOut() {
    const std::size_t before = game().order.size();
    post(Request_Logout);
    ASSERT_TRUE(waitFor([&] { return game().order.size() > before; }));
    ASSERT_EQ(game().order.back(), "logout");
  }
};

void expectStatus(const Heard& heard, int status, std::string_view message) {
  EXPECT_EQ(heard.calls, 1);
  ASSERT_TRUE(heard.success);
  EXPECT_EQ(heard.reply["status"].integerValue(), status) << heard.reply["msg"].textOrEmpty();
  EXPECT_EQ(heard.reply["msg"].textOrEmpty(), message);
}

// The profile form, the e-mail and phone verifications and the older update screen's form, each
// as the screens send them, change the player's account on the server.
TEST_F(KitProfileRoadTest, ProfileAndContactVerificationsReachTheServer) {
  ASSERT_NO_FATAL_FAILURE(logInSeededPlayer());
  const std::string email = "minh@example.com";
  const std::string phone = "0912345678";
  const std::string newPassword = "mới & khó+2";

  // The profile form, confirmed with the current password as typed.
  const Heard updated = call([&](APIHandler& h, APIHandler::Completion done) {
    h.processUpdateProfile(Dictionary{{"loginName", kPlayer},
                                      {"password", newPassword},
                                      {"confirmPass", kPlayerPassword},
                                      {"email", email},
                                      {"phone", phone},
                                      {"address", "Đà Nẵng"},
                                      {"birthday", "02/09/1990"},
                                      {"cmnd", ""},
                                      {"location_cmnd", ""},
                                      {"time_cmnd", ""},
                                      {"checkbox", 1}},
                           std::move(done));
  });
  expectStatus(updated, 1, messages::kProfileUpdated);
  auto account = server().account(kPlayer);
  ASSERT_TRUE(account);
  EXPECT_EQ(account->email, email);
  EXPECT_EQ(account->phone, phone);
  EXPECT_EQ(account->address, "Đà Nẵng");

  // The e-mail verification asks for UserData's address; the screen updated it from the reply.
  UserData::getInstance()->setEmail(email);
  post(Request_ActiveEmail);
  ASSERT_TRUE(waitFor([&] { return !toasts().empty(); }));
  EXPECT_EQ(toasts(), Names{std::string(messages::kEmailVerificationSent) + email});
  EXPECT_TRUE(server().account(kPlayer)->emailVerified);

  // The phone: a code by text message, a wrong code refused, the right one accepted.
  expectStatus(call([](APIHandler& h, APIHandler::Completion done) {
                 h.processGetPhoneCode(Value(), std::move(done));
               }),
               1, messages::kPhoneCodeSent);
  const std::string code = lastSecretSentTo(phone);
  expectStatus(call([&](APIHandler& h, APIHandler::Completion done) {
                 h.processSendPhoneCode(Dictionary{{"code", code + "9"}}, std::move(done));
               }),
               0, messages::kWrongCode);
  expectStatus(call([&](APIHandler& h, APIHandler::Completion done) {
                 h.processSendPhoneCode(Dictionary{{"code", code}}, std::move(done));
               }),
               1, messages::kPhoneVerified);
  EXPECT_TRUE(server().account(kPlayer)->phoneVerified);

  // The older update screen's form on the bus brings the verified contacts into UserData.
  bus().clear();
  post(Request_UpdateInfo,
       Dictionary{{"username", kPlayer}, {"password", ""}, {"email", email}, {"phone", phone}});
  ASSERT_TRUE(waitFor([&] { return bus().saw(Response_UpdateInfo_Success); }));
  const auto user = UserData::getInstance();
  EXPECT_TRUE(user->activeEmail());
  EXPECT_TRUE(user->activePhone());
  EXPECT_EQ(user->phone(), phone);
  EXPECT_EQ(toasts(), Names{std::string(messages::kProfileUpdated)});

  // The new password from the profile form reached the server intact; an empty one on the bus
  // changed nothing.
  ASSERT_NO_FATAL_FAILURE(logOut());
  ASSERT_NO_FATAL_FAILURE(logIn(kPlayer, newPassword));
}

// A player who lost the password gets a new one by e-mail, or by text message after a one-time
// code, and logs in with it.
TEST_F(KitProfileRoadTest, LostPasswordIsRecoveredByEmailOrByPhone) {
  const Heard unknown = call([](APIHandler& h, APIHandler::Completion done) {
    h.processForgotPassword(Dictionary{{"loginType", 2}, {"email", "nobody@example.com"}},
                            std::move(done));
  });
  expectStatus(unknown, 0, messages::kNoSuchContact);
  EXPECT_TRUE(bus().saw(Event_HideLoadingView));

  const Heard byEmail = call([](APIHandler& h, APIHandler::Completion done) {
    h.processForgotPassword(Dictionary{{"loginType", 2}, {"email", kRecovererEmail}},
                            std::move(done));
  });
  expectStatus(byEmail, 1, messages::kNewPasswordByEmail);
  ASSERT_NO_FATAL_FAILURE(logIn(kRecoverer, lastSecretSentTo(kRecovererEmail)));
  ASSERT_NO_FATAL_FAILURE(logOut());

  const Heard byPhone = call([](APIHandler& h, APIHandler::Completion done) {
    h.processForgotPassword(Dictionary{{"loginType", 1}, {"phone", kRecovererPhone}},
                            std::move(done));
  });
  expectStatus(byPhone, 1, messages::kOtpSent);
  const std::string otp = lastSecretSentTo(kRecovererPhone);
  const Heard confirmed = call([&](APIHandler& h, APIHandler::Completion done) {
    h.processSendPhoneOTP(Dictionary{{"phone", kRecovererPhone}, {"otp", otp}}, std::move(done));
  });
  expectStatus(confirmed, 1, messages::kNewPasswordBySms);
  ASSERT_NO_FATAL_FAILURE(logIn(kRecoverer, lastSecretSentTo(kRecovererPhone)));
}

}  // namespace
}  // namespace orvek::testing
