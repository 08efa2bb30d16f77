/*
 * Integration tests for the account server's profile commands: the account form's update, phone
 * verification by code, and password recovery by phone. Each test drives the server through the
 * fixture's post helpers. The codes and passwords the server sends are read back from its outbox,
 * so a test can answer with the exact secret instead of guessing it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "integration/account_server/ServerFixture.h"
#include "tools/account-server/Messages.h"

namespace orvek::server::testing {
namespace {

class ProfileTest : public ServerFixture {
 protected:
  // The account form's update as the profile screens send it; the token comes after "sign".
  Json updateProfile(const std::string& token, const std::string& loginName,
                     const std::string& newPassword, const std::string& confirm,
                     const std::string& email = "") {
    Pairs form = {{"appId", std::string(kAppId)}, {"deviceInfo", "{}"}, {"loginName", loginName}};
    // A password field is sent only when a new one is given, and then encoded as the kit encodes
    // it; the name-only updates below rely on an empty newPassword leaving the password as it is.
    if (!newPassword.empty()) {
      form.emplace_back("password", KitClient::encodePassword(newPassword));
    }
    form.insert(form.end(), {{"confirmPass", confirm},
                             {"mail", email},
                             {"phone", ""},
                             {"address", "Đà Nẵng"},
                             {"birthday", ""},
                             {"cmnd", ""},
                             {"location_cmnd", ""},
                             {"time_cmnd", ""}});
    // Signed first, so the token appended next is not covered by the signature.
    Pairs body = KitClient::withSign(form);
    body.emplace_back("accessToken", token);
    return post("update_info", body);
  }

  std::string lastSecretTo(const std::string& address) {
    const std::vector<OutboxEntry> outbox = server->outbox();
    // Searched from the newest entry back, so the latest secret wins: in recovery the phone gets
    // the code and then the new password, and the second lookup returns the password. An address
    // never written to yields an empty string.
    for (auto entry = outbox.rbegin(); entry != outbox.rend(); ++entry) {
      if (entry->address == address) {
        return entry->secret;
      }
    }
    return {};
  }
};

TEST_F(ProfileTest, AQuickPlayerChoosesANameAndAPasswordOnce) {
  const std::string token = quickPlay()["accessToken"];
  // The confirmation must repeat the new password; here it differs.
  const Json mismatch = updateProfile(token, "carol", "carol pw", "typo");
  EXPECT_EQ(mismatch["status"], 0);
  EXPECT_EQ(mismatch["msg"], std::string(messages::kConfirmMismatch));
  const Json taken = updateProfile(token, std::string(kUser), "carol pw", "carol pw");
  EXPECT_EQ(taken["msg"], std::string(messages::kUserNameTaken));

  const Json updated = updateProfile(token, "carol", "carol pw", "carol pw", "c@example.com");
  ASSERT_EQ(updated["status"], 1) << updated;
  EXPECT_EQ(updated["username"], "carol");
  EXPECT_EQ(updated["levelUpdate"], true);
  EXPECT_FALSE(updated["password"].get<std::string>().empty());
  EXPECT_EQ(updated["email"], "c@example.com");
  EXPECT_EQ(updated["address"], "Đà Nẵng");
  EXPECT_EQ(login("carol", "carol pw")["status"], 1);

  // Now a password is on file: changes need it, and the name stays.
  const Json renamed = updateProfile(token, "carol2", "", "carol pw");
  EXPECT_EQ(renamed["msg"], std::string(messages::kUserNameFixed));
}

TEST_F(ProfileTest, AChangeToAnAccountWithAPasswordNeedsThatPassword) {
  const std::string token = login(kUser, kPassword)["accessToken"];
  // One screen sends the current password as typed, the other encoded.
  const struct {
    const char* name;
    std::string confirm;
    int status;
  } cases[] = {
      {"wrong", "not it", 0},
      {"empty", "", 0},
      {"as typed", std::string(kPassword), 1},
      {"encoded", KitClient::encodePassword(kPassword), 1},
  };
  for (const auto& c : cases) {
    // Only the name already on file and the current password are sent, so the result turns on the
    // confirmation alone: the wrong and empty ones are refused, while the typed and encoded forms
    // both pass.
    const Json reply = updateProfile(token, std::string(kUser), "", c.confirm);
    EXPECT_EQ(reply["status"], c.status) << c.name;
    if (c.status == 0) {
      EXPECT_EQ(reply["msg"], std::string(messages::kWrongCurrentPassword)) << c.name;
    }
  }
  // A new password with the current one as confirmation replaces it: logging in with the old one
  // then fails and with the new one succeeds.
  ASSERT_EQ(updateProfile(token, std::string(kUser), "new pw", std::string(kPassword))["status"],
            1);
  EXPECT_EQ(login(kUser, kPassword)["status"], 0);
  EXPECT_EQ(login(kUser, "new pw")["status"], 1);
}

TEST_F(ProfileTest, APhoneIsVerifiedWithTheCodeSentToIt) {
  const std::string token = login(kUser, kPassword)["accessToken"];
  // Asking is signed and names no app: it is the token's.
  const Json asked = post("active_phone", KitClient::withSign({{"accessToken", token}}));
  ASSERT_EQ(asked["status"], 1) << asked;
  const std::string code = lastSecretTo("0900000001");
  // Six characters, which makes the seven-character "000000x" below wrong whatever the code is.
  ASSERT_EQ(code.size(), 6u);

  const Json wrong = post("active_phone", {{"accessToken", token}, {"code", "000000x"}});
  EXPECT_EQ(wrong["status"], 0);
  EXPECT_EQ(wrong["msg"], std::string(messages::kWrongCode));
  const Json confirmed = post("active_phone", {{"accessToken", token}, {"code", code}});
  EXPECT_EQ(confirmed["status"], 1);
  EXPECT_EQ(confirmed["activePhone"], true);
  EXPECT_TRUE(server->account(kUser)->phoneVerified);
  // The code is spent.
  EXPECT_EQ(post("active_phone", {{"accessToken", token}, {"code", code}})["status"], 0);
}

TEST_F(ProfileTest, RecoveryByPhoneSendsACodeThenANewPassword) {
  const auto recover = [&](const std::string& phone) {
    return postSigned("forgot_password",
                      {{"phone", phone}, {"captcha", ""}, {"appId", std::string(kAppId)}});
  };
  // A number on no account gets a different refusal from a known but unverified one.
  EXPECT_EQ(recover("0999999999")["msg"], std::string(messages::kNoSuchContact));
  // Alice's phone was never verified.
  EXPECT_EQ(recover("0900000001")["msg"], std::string(messages::kPhoneNotVerified));

  const Json sent = recover(std::string(kPhone));
  ASSERT_EQ(sent["status"], 1);
  EXPECT_EQ(sent["msg"], std::string(messages::kOtpSent));
  const std::string code = lastSecretTo(std::string(kPhone));

  EXPECT_EQ(post("input_otp", {{"phone", std::string(kPhone)}, {"otp", "x"}})["msg"],
            std::string(messages::kWrongOtp));
  const Json reset = post("input_otp", {{"phone", std::string(kPhone)}, {"otp", code}});
  ASSERT_EQ(reset["status"], 1);
  // The reset sends a second secret to the same phone; the newest one is the new password, and it
  // differs from the code.
  const std::string newPassword = lastSecretTo(std::string(kPhone));
  EXPECT_NE(newPassword, code);
  EXPECT_EQ(login(kPhoneUser, kPhoneUserPassword)["status"], 0);
  EXPECT_EQ(login(kPhoneUser, newPassword)["status"], 1);
}

}  // namespace
}  // namespace orvek::server::testing
