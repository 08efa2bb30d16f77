/*
 * Tests of how requests are signed and how passwords are read, first as unit tests of
 * RequestSignature and PasswordCodec. Then, through a running server, they check that sdk_config
 * accepts exactly the signature KitClient computes with the app's own key and refuses every
 * variation. Every signed command is also checked for refusing a request with no signature.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "integration/account_server/ServerFixture.h"
#include "platform/foundation/Crypto.h"
#include "tools/account-server/FormBody.h"
#include "tools/account-server/Messages.h"
#include "tools/account-server/PasswordCodec.h"
#include "tools/account-server/RequestSignature.h"

namespace orvek::server::testing {
namespace {

TEST(RequestSignatureTest, CoversTheValuesBeforeSignInKeyOrderThenTheAppKey) {
  // The token check as the kit sends it, with something after "sign" that is not covered.
  const FormBody checkToken({{"accessToken", "T"},
                             {"appId", "A"},
                             {"appsflyer_id", "F"},
                             {"ads_id", "D"},
                             {"sign", "s"},
                             {"late", "L"}});
  // Only pairs before "sign" count. The keys accessToken, ads_id, appId and appsflyer_id sort to
  // T#D#A#F, then the key K.
  EXPECT_EQ(RequestSignature::signedText(checkToken, "K"), "T#D#A#F#K");

  // Case does not order keys, and a repeated key gives its first value each time.
  const FormBody repeated({{"b", "1"}, {"Zeta", "z"}, {"b", "2"}, {"alpha", "a"}});
  // The keys sort to alpha, b, b, Zeta; each "b" gives its first value, hence a#1#1#z#K.
  EXPECT_EQ(RequestSignature::signedText(repeated, "K"), "a#1#1#z#K");
}

TEST(RequestSignatureTest, TheReceiptIsSignedInItsEscapedForm) {
  const FormBody form({{"receiptData", "ab/c+d=="}, {"appId", "A"}});
  // "/", "+" and "=" are signed as %2F, %2B and %3D, and appId sorts before receiptData.
  EXPECT_EQ(RequestSignature::signedText(form, "K"), "A#ab%2Fc%2Bd%3D%3D#K");
}

TEST(PasswordCodecTest, DropsTheFiveLettersAndReadsTheBase64) {
  const std::string vietnamese = "mật khẩu";
  const struct {
    std::string wire;
    std::string password;
  } cases[] = {
      {"qwertYWJj", "abc"},
      {"abcde", ""},
      {"zzzzz" + platform::Crypto::base64Encode(vietnamese), vietnamese},
      {PasswordCodec::encode("p@ss word"), "p@ss word"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PasswordCodec::decode(c.wire), c.password) << c.wire;
  }
}

TEST(PasswordCodecTest, RefusesTextsTheKitDoesNotSend) {
  // Each text breaks a different rule: empty, shorter than five, capital letters in the prefix, a
  // digit in the prefix, a character outside Base64, and one trailing character too many.
  for (const std::string wire : {"", "abcd", "ABCDEYWJj", "abc1eYWJj", "abcdeYW!j", "abcdeYWJjZ"}) {
    EXPECT_EQ(PasswordCodec::decode(wire), std::nullopt) << wire;
  }
}

class SignatureOverTheWireTest : public ServerFixture {};

TEST_F(SignatureOverTheWireTest, SignedCommandsAreCheckedWithTheKeyOfTheirApp) {
  // Keys whose order differs with and without regard to case, and from the body's order.
  const Pairs pairs = {{"appId", std::string(kAppId)}, {"Zeta", "z"}, {"alpha", "a"}};
  const auto md5 = [](const std::string& text) { return platform::Crypto::md5Hex(text); };
  const auto signedWith = [](Pairs body, std::string sign) {
    body.emplace_back("sign", std::move(sign));
    return body;
  };
  const std::string kitSign = KitClient::signature(pairs, kAppKey);
  ASSERT_EQ(kitSign, md5("a#app-1#z#key-1"));

  const struct {
    const char* name;
    Pairs body;
    int status;
    std::string_view msg;
  } cases[] = {
      {"signed as the kit signs", signedWith(pairs, kitSign), 1, ""},
      {"the same pairs in another body order", signedWith({pairs[2], pairs[0], pairs[1]}, kitSign),
       1, ""},
      {"parameters after sign are not covered",
       [&] {
         Pairs body = signedWith(pairs, kitSign);
         body.emplace_back("late", "anything");
         return body;
       }(),
       1, ""},
      {"the other app with its own key",
       KitClient::withSign({{"appId", std::string(kOtherAppId)}, {"x", "1"}}, kOtherAppKey), 1, ""},
      {"no sign", pairs, 0, messages::kBadSignature},
      {"an empty sign", signedWith(pairs, ""), 0, messages::kBadSignature},
      {"the wrong app key", signedWith(pairs, KitClient::signature(pairs, "key-2")), 0,
       messages::kBadSignature},
      {"the other app's key for this app",
       KitClient::withSign({{"appId", std::string(kAppId)}}, kOtherAppKey), 0,
       messages::kBadSignature},
      {"values in body order", signedWith(pairs, md5("app-1#z#a#key-1")), 0,
       messages::kBadSignature},
      {"keys ordered with regard to case", signedWith(pairs, md5("z#a#app-1#key-1")), 0,
       messages::kBadSignature},
      {"a value changed after signing", signedWith({pairs[0], pairs[1], {"alpha", "b"}}, kitSign),
       0, messages::kBadSignature},
      {"an unknown app", KitClient::withSign({{"appId", "nobody"}}, kAppKey), 0,
       messages::kUnknownApp},
  };
  for (const auto& c : cases) {
    // sdk_config has no other required input, so the reply reflects only the signature check.
    const Json reply = post("sdk_config", c.body);
    EXPECT_EQ(reply["status"], c.status) << c.name;
    EXPECT_EQ(reply["msg"], std::string(c.msg)) << c.name;
  }
}

TEST_F(SignatureOverTheWireTest, EverySignedCommandRefusesAMissingSignature) {
  for (const char* command :
       {"sdk_config", "register", "login", "check_token", "logout", "forgot_password",
        "update_info", "active_email", "payment_log", "feedback"}) {
    // Only appId and no "sign": each command must refuse this before doing its own work.
    const Json reply = post(command, {{"appId", std::string(kAppId)}});
    EXPECT_EQ(reply["status"], 0) << command;
    EXPECT_EQ(reply["msg"], std::string(messages::kBadSignature)) << command;
  }
}

}  // namespace
}  // namespace orvek::server::testing
