#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "integration/kit_road/KitRoadFixture.h"
#include "platform/foundation/Crypto.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;

// The server writes to the kit's log here, so that one capture sees both ends.
class LogSecrecyRoadTest : public KitRoadFixture {
 protected:
  void configure(server::AccountServerOptions& options) override { options.log = {}; }
};

// A whole session (login, store purchase, coin payment, logout) leaves no password, token, app
// key or receipt in the log of either the kit or the server.
TEST_F(LogSecrecyRoadTest, NoSecretReachesTheLog) {
  const LogLines log;
  ASSERT_NO_FATAL_FAILURE(logInSeededPlayer());
  const std::string token = storedToken();
  ASSERT_TRUE(Orvek::getInstance()->setPaymentInfo("s1", "hero-9", kCheapItem));
  post(Request_BuyIAP, Dictionary{{"productId", "com.kestova.orvek.coins100"}});
  ASSERT_TRUE(waitFor([&] { return !game().payments.empty(); }));
  const std::string receipt = bus().payloadOf(Request_PaymentIAP)["receiptData"].textOrEmpty();
  Orvek::getInstance()->buyItemWithGameOrder();
  post(Request_Logout);
  ASSERT_TRUE(waitFor([&] { return !game().order.empty() && game().order.back() == "logout"; }));

  const std::vector<std::string> secrets = {
      kPlayerPassword, platform::Crypto::base64Encode(std::string(kPlayerPassword)), token,
      kRoadAppKey, receipt};
  ASSERT_GT(log.count("account-server: payment_4"), 0u) << "the server wrote to the log";
  ASSERT_GT(log.count("APIHandler: sending \"payment_4\""), 0u) << "the kit wrote to the log";
  for (const std::string& line : log.lines()) {
    for (const std::string& secret : secrets) {
      ASSERT_FALSE(secret.empty());
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace orvek::testing
