#include <gtest/gtest.h>

#include <string>

#include "integration/account_server/ServerFixture.h"
#include "platform/foundation/Crypto.h"
#include "tools/account-server/Messages.h"

namespace orvek::server::testing {
namespace {

// A sandbox store receipt with two purchases; the note makes its Base64 hold "+", "/" and "=",
// the characters the kit escapes.
constexpr std::string_view kReceipt =
    R"({"sandbox":true,"transactions":[)"
    R"({"id":"sandbox-1","productId":"com.kestova.orvek.coins100","purchaseDate":"2024-05-01T10:00:00Z"},)"
    R"({"id":"sandbox-2","productId":"com.kestova.orvek.coins550","purchaseDate":"2024-05-01T10:00:01Z"}],)"
    R"("note":"~~~???"})";

std::string escapeReceipt(const std::string& base64) {
  std::string escaped;
  for (char c : base64) {
    escaped += c == '/' ? "%2F" : c == '+' ? "%2B" : c == '=' ? "%3D" : std::string(1, c);
  }
  return escaped;
}

class PaymentTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    token = login(kUser, kPassword)["accessToken"];
  }

  // "payment_4" as the kit sends it: the receipt's Base64 is escaped, signed in that form, and
  // written into the body without further encoding.
  Json reportReceipt(const std::string& base64, bool signEscaped = true) {
    const std::string escaped = escapeReceipt(base64);
    const Pairs before = {{"version", "7"},
                          {"accessToken", token},
                          {"char_id", "c1"},
                          {"server_id", "s1"},
                          {"payment_id", "p1"}};
    const Pairs after = {
        {"callbackUrl", ""}, {"gameOrder", "order-9"}, {"appId", std::string(kAppId)}};
    Pairs covered = before;
    covered.emplace_back("receiptData", signEscaped ? escaped : base64);
    covered.insert(covered.end(), after.begin(), after.end());
    const std::string body = KitClient::formBody(before) + "&receiptData=" + escaped + "&" +
                             KitClient::formBody(after) +
                             "&sign=" + KitClient::signature(covered, kAppKey);
    return postBody("payment_4", body).body;
  }

  Json payWithCoins(const std::string& paymentId, const std::string& character = "c1") {
    return post("payment_coin", {{"accessToken", token},
                                 {"char_id", character},
                                 {"server_id", "s1"},
                                 {"payment_id", paymentId},
                                 {"appId", std::string(kAppId)}});
  }

  Json tradePage(const std::string& page) {
    return post("trans", {{"accessToken", token}, {"page", page}});
  }

  std::string token;
};

TEST_F(PaymentTest, AReceiptIsCreditedOnceAndItsProductsAreAlwaysListedToFinish) {
  const std::string base64 = platform::Crypto::base64Encode(kReceipt);
  ASSERT_NE(base64.find_first_of("+"), std::string::npos);
  ASSERT_NE(base64.find_first_of("/"), std::string::npos);
  ASSERT_NE(base64.find_first_of("="), std::string::npos);
  const Json products = {"com.kestova.orvek.coins100", "com.kestova.orvek.coins550"};

  const Json first = reportReceipt(base64);
  EXPECT_EQ(first["status"], 1) << first;
  EXPECT_EQ(first["msg"], std::string(messages::kReceiptCredited));
  EXPECT_EQ(first["coin"], 500 + 100 + 550);
  EXPECT_EQ(first["data"], products);

  // Sent again (say its reply was lost): nothing more is credited, and the kit may still
  // finish the purchases, which it does only for a reply with a message.
  const Json again = reportReceipt(base64);
  EXPECT_EQ(again["status"], 1);
  EXPECT_EQ(again["msg"], std::string(messages::kReceiptAlreadyCredited));
  EXPECT_EQ(again["coin"], 1150);
  EXPECT_EQ(again["data"], products);
  EXPECT_EQ(server->account(kUser)->coins, 1150);

  // Each purchase shows what the player paid for it, the price of its package without the "$"
  // the kit writes before it, not the coins it brought.
  const Json history = tradePage("0");
  ASSERT_EQ(history["trans"].size(), 2u);
  EXPECT_EQ(history["trans"][0]["transid"], "sandbox-2");
  EXPECT_EQ(history["trans"][0]["type"], "IAP");
  EXPECT_EQ(history["trans"][0]["amount"], 4.99);
  EXPECT_EQ(history["trans"][0]["time"], "01/05/2024 10:00:00");
  EXPECT_EQ(history["trans"][1]["amount"], 0.99);
  EXPECT_EQ(history["trans"][1]["amount"].dump(), "0.99") << "as the kit reads it, no binary tail";
  // A coin payment's amount is its whole number of coins.
  ASSERT_EQ(payWithCoins("p1")["status"], 1);
  EXPECT_EQ(tradePage("0")["trans"][0]["amount"].dump(), "100");
}

// A device that bought many times before it could report them sends one receipt holding them
// all, far longer than a usual form.
TEST_F(PaymentTest, ALongReceiptIsCreditedInFull) {
  constexpr int kPurchases = 150;
  std::string receipt = R"({"sandbox":true,"transactions":[)";
  for (int i = 0; i < kPurchases; ++i) {
    receipt +=
        (i == 0 ? "" : ",") + std::string(R"({"id":"sandbox-long-)") + std::to_string(i) +
        R"(","productId":"com.kestova.orvek.coins100","purchaseDate":"2024-05-01T10:00:00Z"})";
  }
  receipt += "]}";
  const std::string base64 = platform::Crypto::base64Encode(receipt);
  ASSERT_GT(base64.size(), 16u * 1024) << "longer than a form parser's usual cap";

  const Json reply = reportReceipt(base64);
  EXPECT_EQ(reply["status"], 1) << reply;
  EXPECT_EQ(reply["coin"], 500 + kPurchases * 100);
  EXPECT_EQ(reply["data"], Json::array({"com.kestova.orvek.coins100"}));
  EXPECT_EQ(tradePage("0")["totalPage"], kPurchases / 10);
}

TEST_F(PaymentTest, ARefusedReceiptKeepsThePurchasesForLater) {
  const std::string base64 = platform::Crypto::base64Encode(kReceipt);
  // Not the receipt's fault: no message, so the kit keeps the purchases and reports them again.
  const Json unescapedSign = reportReceipt(base64, false);
  EXPECT_EQ(unescapedSign["status"], 0);
  EXPECT_EQ(unescapedSign["msg"], "");
  ASSERT_TRUE(server->expireToken(token));
  const Json expired = reportReceipt(base64);
  EXPECT_EQ(expired["status"], -1);
  EXPECT_EQ(expired["msg"], "");
  EXPECT_EQ(server->account(kUser)->coins, 500);

  // A receipt with nothing to credit is answered, with the balance, and finishes nothing.
  token = login(kUser, kPassword)["accessToken"];
  const Json unreadable = reportReceipt(platform::Crypto::base64Encode("not a receipt"));
  EXPECT_EQ(unreadable["status"], 0);
  EXPECT_EQ(unreadable["msg"], std::string(messages::kReceiptInvalid));
  EXPECT_EQ(unreadable["coin"], 500);
  EXPECT_EQ(unreadable["data"], Json::array());
  const Json unknownProduct = reportReceipt(platform::Crypto::base64Encode(
      R"({"sandbox":true,"transactions":[{"id":"t9","productId":"elsewhere"}]})"));
  EXPECT_EQ(unknownProduct["data"], Json::array());
}

TEST_F(PaymentTest, CoinPaymentsDebitThePriceOfTheGamesPaymentId) {
  server.reset();
  options.coinPrices = {{"gem-pack", 300}, {"retired", 0}};
  startServer();
  token = login(kUser, kPassword)["accessToken"];

  const struct {
    const char* name;
    std::string paymentId;
    std::string character;
    int status;
    std::string_view msg;
    int coinsAfter;
  } cases[] = {
      {"a listed price", "gem-pack", "c1", 1, messages::kCoinPaymentDone, 200},
      {"more than is left", "gem-pack", "c1", 0, messages::kNotEnoughCoins, 200},
      {"an unlisted id at the default price", "other", "c1", 1, messages::kCoinPaymentDone, 100},
      {"a withdrawn id", "retired", "c1", 0, messages::kUnknownPayment, 100},
      {"no character", "other", "", 0, messages::kMissingTarget, 100},
  };
  for (const auto& c : cases) {
    const Json reply = payWithCoins(c.paymentId, c.character);
    EXPECT_EQ(reply["status"], c.status) << c.name;
    EXPECT_EQ(reply["msg"], std::string(c.msg)) << c.name;
    // The kit sets its coin count from every reply.
    EXPECT_EQ(reply["coin"], c.coinsAfter) << c.name;
  }
  EXPECT_EQ(tradePage("0")["trans"].size(), 2u);
}

// A purchase records what its package costs in the package's own currency, whatever the grouping
// and decimal marks of its price text.
TEST_F(PaymentTest, AStorePurchaseRecordsThePriceOfItsPackageInAnyCurrency) {
  server.reset();
  options.packages = {
      {"com.example.vnd", "20.000đ", 20000, "", 200, 4},
      {"com.example.eur", "1.234,50 €", 1234.5, "", 5000, 4},
      {"com.example.usd", "$1,999.99", 1999.99, "", 9000, 4},
  };
  startServer();
  token = login(kUser, kPassword)["accessToken"];

  const Json reply = reportReceipt(
      platform::Crypto::base64Encode(R"({"sandbox":true,"transactions":[)"
                                     R"({"id":"t-vnd","productId":"com.example.vnd"},)"
                                     R"({"id":"t-eur","productId":"com.example.eur"},)"
                                     R"({"id":"t-usd","productId":"com.example.usd"}]})"));
  ASSERT_EQ(reply["status"], 1) << reply;

  // Newest first: the last transaction of the receipt heads the page.
  const Json rows = tradePage("0")["trans"];
  ASSERT_EQ(rows.size(), 3u) << rows;
  EXPECT_EQ(rows[0]["amount"].dump(), "1999.99");
  EXPECT_EQ(rows[1]["amount"].dump(), "1234.5");
  EXPECT_EQ(rows[2]["amount"].dump(), "20000");
}

TEST_F(PaymentTest, TheTradeHistoryComesInPagesFromZeroNewestFirst) {
  for (int i = 0; i < 23; ++i) {
    ASSERT_TRUE(server->addTrade(kUser, TradeRecord{"t" + std::to_string(i), "01/05/2024 10:00:00",
                                                    "CARD", 1000.0 * i, ""}));
  }
  const struct {
    std::string page;
    int curPage;
    std::size_t rows;
    std::string firstId;
  } cases[] = {
      {"0", 0, 10, "t22"}, {"1", 1, 10, "t12"}, {"2", 2, 3, "t2"},
      {"3", 3, 0, ""},     {"", 0, 10, "t22"},  {"-4", 0, 10, "t22"},
  };
  for (const auto& c : cases) {
    const Json reply = tradePage(c.page);
    EXPECT_EQ(reply["status"], 1) << c.page;
    EXPECT_EQ(reply["totalPage"], 3) << c.page;
    EXPECT_EQ(reply["curPage"], c.curPage) << c.page;
    ASSERT_EQ(reply["trans"].size(), c.rows) << c.page;
    if (c.rows > 0) {
      EXPECT_EQ(reply["trans"][0]["transid"], c.firstId) << c.page;
    }
  }
  const Json row = tradePage("2")["trans"][2];
  EXPECT_EQ(row, (Json{{"transid", "t0"},
                       {"time", "01/05/2024 10:00:00"},
                       {"type", "CARD"},
                       {"amount", 0},
                       {"gameIcon", ""}}));

  // Another player's history is their own.
  const Json guest = quickPlay();
  EXPECT_EQ(post("trans", {{"accessToken", guest["accessToken"]}, {"page", "0"}})["totalPage"], 0);
  EXPECT_EQ(post("trans", {{"accessToken", "forged"}, {"page", "0"}})["status"], -1);
}

}  // namespace
}  // namespace orvek::server::testing
