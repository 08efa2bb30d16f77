#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Orvek.h"
#include "integration/kit_road/KitRoadFixture.h"
#include "platform/foundation/JSON.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::List;
using platform::Value;
using Names = std::vector<std::string>;

// A type-4 package of the server's catalogue, and the coins it credits.
const std::string kProduct = "com.kestova.orvek.coins550";
constexpr std::int64_t kProductCoins = 550;

// The transactions the sandbox store's receipt still lists.
std::size_t transactionsInReceipt(const platform::services::SandboxStore& store) {
  const platform::Data receipt = store.appStoreReceipt();
  if (receipt.bytes.empty()) {
    return 0;
  }
  const auto parsed =
      platform::JSON::parse(std::string(receipt.bytes.begin(), receipt.bytes.end()));
  const List* transactions = parsed ? (*parsed)["transactions"].list() : nullptr;
  return transactions ? transactions->size() : 0;
}

class KitPaymentRoadTest : public KitRoadFixture {
 protected:
  void SetUp() override {
    KitRoadFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(logInSeededPlayer());
    bus().clear();
    clearGameCallbacks();
  }
};

// A package bought through the sandbox store: the receipt goes to the server as "payment_4",
// which credits the coins once; the kit finishes the store's transaction and pays the game. The
// same receipt sent again is accepted without a second credit.
TEST_F(KitPaymentRoadTest, StorePurchaseIsCreditedOnceAndFinished) {
  ASSERT_TRUE(Orvek::getInstance()->setPaymentInfo("s1", "hero-9", "p-gold"));
  post(Request_BuyIAP, Dictionary{{"productId", kProduct}});
  ASSERT_TRUE(waitFor([&] { return !game().payments.empty(); }));

  const std::int64_t credited = kPlayerCoins + kProductCoins;
  const Value& reply = game().payments.front()["data"];
  EXPECT_EQ(reply["status"].integerValue(), 1);
  EXPECT_EQ(reply["msg"], Value("Nạp xu thành công"));
  EXPECT_EQ(reply["data"], Value(List{kProduct})) << "the product ids to finish";
  EXPECT_EQ(reply["coin"].integerValue(), credited);
  EXPECT_EQ(game().order, (Names{"closed", "payment"}));
  EXPECT_EQ(toasts(), Names{"Nạp xu thành công"});
  EXPECT_EQ(Orvek::getInstance()->getExtraCoin(), credited);
  EXPECT_EQ(serverCoins(kPlayer), credited);
  EXPECT_TRUE(store().transactions().empty()) << "the transaction was finished";
  EXPECT_EQ(transactionsInReceipt(store()), 0u);
  EXPECT_TRUE(bus().saw(Event_HideLoadingView)) << "the purchase's busy indicator went";

  const Value receipt = bus().payloadOf(Request_PaymentIAP)["receiptData"];
  ASSERT_TRUE(receipt.isString());
  post(Request_PaymentIAP, Dictionary{{"receiptData", receipt}});
  ASSERT_TRUE(waitFor([&] { return game().payments.size() == 2; }));
  const Value& again = game().payments.back()["data"];
  EXPECT_EQ(again["msg"], Value("Giao dịch đã được xử lý"));
  EXPECT_EQ(again["data"], Value(List{kProduct})) << "listed, so that a lost reply can finish";
  EXPECT_EQ(again["coin"].integerValue(), credited);
  EXPECT_EQ(serverCoins(kPlayer), credited) << "not credited twice";
  EXPECT_EQ(Orvek::getInstance()->getExtraCoin(), credited);
}

// The server is out of reach when the store hands over the receipt: nothing is credited and the
// purchase stays in the store's queue. At the next launch the store delivers it again, the kit
// holds it until the silent login, then the server credits it and the purchase is finished.
TEST_F(KitPaymentRoadTest, PurchaseWhoseReplyWasLostIsCreditedAfterTheNextLaunch) {
  const int port = server().port();
  server().stop();
  post(Request_BuyIAP, Dictionary{{"productId", kProduct}});
  ASSERT_TRUE(
      waitFor([&] { return bus().saw(Request_PaymentIAP) && bus().saw(Event_HideLoadingView); }));
  ASSERT_TRUE(waitFor([&] { return store().transactions().size() == 1; }));
  // The no-reply path has run once the busy indicator went.
  EXPECT_TRUE(game().payments.empty());
  EXPECT_EQ(transactionsInReceipt(store()), 1u);

  server().start("127.0.0.1", port);
  relaunch();
  EXPECT_TRUE(game().payments.empty()) << "held while nobody is logged in";
  ASSERT_TRUE(Orvek::getInstance()->silentLogin());
  ASSERT_TRUE(waitFor([&] { return !game().payments.empty(); }));

  const std::int64_t credited = kPlayerCoins + kProductCoins;
  // Each of the login and the finished purchase closes the kit's screens before its callback.
  EXPECT_EQ(game().order, (Names{"closed", "login", "closed", "payment"}));
  EXPECT_EQ(game().payments.front()["data"]["msg"], Value("Nạp xu thành công"));
  EXPECT_EQ(serverCoins(kPlayer), credited);
  EXPECT_EQ(Orvek::getInstance()->getExtraCoin(), credited);
  EXPECT_TRUE(store().transactions().empty());
  EXPECT_EQ(transactionsInReceipt(store()), 0u);
}

// Coin payments for the game's purchase target: the server debits the price when the balance
// covers it; either way its message is shown and the balance it reports becomes the player's.
TEST_F(KitPaymentRoadTest, CoinPaymentDebitsOnlyWhatTheBalanceCovers) {
  struct Case {
    const char* paymentId;
    const char* message;
    std::int64_t balance;
  };
  const Case cases[] = {
      {kCheapItem, "Thanh toán thành công", kPlayerCoins - kCheapItemPrice},
      {kDearItem, "Số xu không đủ", kPlayerCoins - kCheapItemPrice},
      {kCheapItem, "Thanh toán thành công", kPlayerCoins - 2 * kCheapItemPrice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paymentId);
    bus().clear();
    ASSERT_TRUE(Orvek::getInstance()->setPaymentInfo("s1", "hero-9", c.paymentId));
    Orvek::getInstance()->buyItemWithGameOrder();
    ASSERT_TRUE(waitFor([&] { return !toasts().empty(); }));
    EXPECT_EQ(toasts(), Names{c.message});
    EXPECT_EQ(serverCoins(kPlayer), c.balance);
    EXPECT_EQ(Orvek::getInstance()->getExtraCoin(), c.balance);
  }
  EXPECT_TRUE(game().payments.empty()) << "coin payments do not run the store's callback";
}

}  // namespace
}  // namespace orvek::testing
