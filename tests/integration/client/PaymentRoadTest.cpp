/*
 * Drives the client's payment commands end to end against the fixture's fake server and event bus,
 * checking each outgoing form and what each reply does to the coin balance and the posted events.
 * Store receipts go through the Request_PaymentIAP bus request, coin payments through the facade's
 * buyItemWithGameOrder or APIHandler::processPaymentCoin, and package purchases through IAPUtility
 * and a FakeStore. SetUp logs every test in with token tok-P; tests that need the character,
 * server and payment ids call nameTheTarget first. Table cases reset the balance to 7 and clear
 * the bus, so each expectation sees only its own request.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Controller/APIHandler.h"
#include "Data/UserData.h"
#include "Utility/IAPUtility.h"
#include "Utility/StringHelper.h"
#include "integration/client/RoadFixture.h"
#include "platform/services/FakeStore.h"

namespace orvek {
namespace {

using platform::Dictionary;
using platform::List;
using platform::Value;
using testing::Answer;
using testing::RecordedRequest;
using testing::RoadFixture;
using Keys = std::vector<std::string>;

// A Base64 receipt holding each of the three characters the server wants escaped.
constexpr const char* kReceipt = "MIIT/ab+c9==";

// Supplies the text sent as gameOrder; the space and ampersand in it must survive form encoding
// for the field to read back exactly as given.
class GameOrder : public PaymentExtraDataProtocol {
 public:
  std::string getPaymentExtraData() override { return "order 7&x"; }
};

class PaymentRoadTest : public RoadFixture {
 protected:
  // Logs in through the fixture and also raises UserData's login flag, so the payment commands
  // find both a token and a session.
  void SetUp() override {
    RoadFixture::SetUp();
    logIn("tok-P", UserData::kLoginTypeAccount);
    UserData::getInstance()->setIsLogin(true);
  }

  // Sets the payment target on the facade and attaches the order object. A failing ASSERT here
  // returns only from this helper, so the calling test carries on with whatever target is left.
  static void nameTheTarget() {
    const auto facade = Orvek::getInstance();
    ASSERT_TRUE(facade->setPaymentInfo("server-2", "char-1", "pay-3"));
    facade->setPaymentExtraDataObject(std::make_shared<GameOrder>());
  }
};

TEST_F(PaymentRoadTest, StoreReceiptIsEscapedOnceSignedAsSentAndCarriesTheTarget) {
  nameTheTarget();
  server().answer("payment_4", Answer::json(Dictionary{{"status", 1}, {"msg", "ok"}}));

  postAndWait(Request_PaymentIAP, Dictionary{{"receiptData", kReceipt}});

  const RecordedRequest request = server().last("payment_4");
  // The field order is fixed: the target ids come from nameTheTarget, callbackUrl goes out empty,
  // and sign comes last.
  EXPECT_EQ(request.keys(), (Keys{"version", "accessToken", "char_id", "server_id", "payment_id",
                                  "receiptData", "callbackUrl", "gameOrder", "appId", "sign"}));
  EXPECT_EQ(request.field("version"), testing::kAppVersion);
  EXPECT_EQ(request.field("accessToken"), "tok-P");
  EXPECT_EQ(request.field("char_id"), "char-1");
  EXPECT_EQ(request.field("server_id"), "server-2");
  EXPECT_EQ(request.field("payment_id"), "pay-3");
  EXPECT_EQ(request.field("callbackUrl"), "");
  EXPECT_EQ(request.field("gameOrder"), "order 7&x");
  // On the wire the escapes appear once (no "%25"), so the server reads the receipt back.
  const std::string escaped = "MIIT%2Fab%2Bc9%3D%3D";
  // '/', '+' and '=' become %2F, %2B and %3D; escaping twice would turn each '%' into %25.
  EXPECT_NE(request.body.find("&receiptData=" + escaped + "&"), std::string::npos) << request.body;
  EXPECT_EQ(request.body.find("%25"), std::string::npos);
  // field() decodes the form once, so getting the raw receipt back shows a single level of
  // escaping. In the sign below, the empty callbackUrl leaves "##" between the app id and char-1,
  // and the secret key closes the string.
  EXPECT_EQ(request.field("receiptData"), kReceipt);
  // Sorted: accessToken, appId, callbackUrl, char_id, gameOrder, payment_id, receiptData,
  // server_id, version; the receipt is signed in its escaped form.
  EXPECT_EQ(request.field("sign"), StringHelper::md5("tok-P#app-1##char-1#order 7&x#pay-3#" +
                                                     escaped + "#server-2#1.2.3#s3cret-key"));
}

// Without nameTheTarget, the target ids and gameOrder are still sent, as empty strings rather than
// left out.
TEST_F(PaymentRoadTest, WithoutATargetTheIdsGoEmpty) {
  server().answer("payment_4", Answer::json(Dictionary{{"msg", ""}}));
  postAndWait(Request_PaymentIAP, Dictionary{{"receiptData", "abc"}});
  const RecordedRequest request = server().last("payment_4");
  for (const char* key : {"char_id", "server_id", "payment_id", "gameOrder"}) {
    EXPECT_EQ(request.field(key), "") << key;
  }
}

// A non-empty msg is what accepts a receipt: only then are the toast and the finish-transaction
// request posted. A coin value, given as a number or as numeric text, replaces the balance.
TEST_F(PaymentRoadTest, StoreReceiptReplies) {
  struct Case {
    const char* name;
    Answer answer;
    Keys events;
    std::int32_t coinsAfter;  // starting from 7
  };
  const Value accepted = Dictionary{
      {"status", 1}, {"msg", "ok"}, {"coin", "250"}, {"data", List{Value("com.demo.gold1")}}};
  const std::vector<Case> cases = {
      {"accepted",
       Answer::json(accepted),
       {Request_PaymentIAP, Event_HideLoadingView, Event_ShowToast, Request_FinishTransactionIAP},
       250},
      // Acceptance depends on the message, not on the status.
      {"status 0 with a message",
       Answer::json(Dictionary{{"status", 0}, {"msg", "Đã nhận"}, {"coin", 5}}),
       {Request_PaymentIAP, Event_HideLoadingView, Event_ShowToast, Request_FinishTransactionIAP},
       5},
      // A reply without "coin" leaves the balance as it was.
      {"accepted without coin",
       Answer::json(Dictionary{{"status", 1}, {"msg", "ok"}}),
       {Request_PaymentIAP, Event_HideLoadingView, Event_ShowToast, Request_FinishTransactionIAP},
       7},
      {"empty message",
       Answer::json(Dictionary{{"status", 1}, {"msg", ""}, {"coin", 9}}),
       {Request_PaymentIAP, Event_HideLoadingView},
       7},
      {"status -1 without a message",
       Answer::json(Dictionary{{"status", -1}}),
       {Request_PaymentIAP, Event_HideLoadingView},
       7},
      {"no reply", Answer::text("", 502), {Request_PaymentIAP, Event_HideLoadingView}, 7},
  };
  for (const Case& c : cases) {
    server().answer("payment_4", c.answer);
    // Resetting the shared UserData singleton to 7 makes coinsAfter show whether this case's reply
    // set the balance, not a leftover from the case before.
    UserData::getInstance()->setExtraCoin(7);
    // After clearing, names() lists only this case's events, starting with the posted request
    // itself.
    bus().clear();
    postAndWait(Request_PaymentIAP, Dictionary{{"receiptData", kReceipt}});
    EXPECT_EQ(bus().names(), c.events) << c.name;
    EXPECT_EQ(UserData::getInstance()->extraCoin(), c.coinsAfter) << c.name;
  }

  // The finish request hands on the whole reply.
  server().answer("payment_4", Answer::json(accepted));
  bus().clear();
  postAndWait(Request_PaymentIAP, Dictionary{{"receiptData", kReceipt}});
  // The finish request's payload wraps the full reply under "data", coin and product list
  // included, while the toast receives only msg.
  EXPECT_EQ(bus().payloadOf(Request_FinishTransactionIAP), Value(Dictionary{{"data", accepted}}));
  EXPECT_EQ(bus().payloadOf(Event_ShowToast), Value(Dictionary{{"msg", "ok"}}));
}

// A coin payment is not a bus request, so its events begin at HideLoadingView. Any msg is toasted
// whatever the status, and a coin value is applied even on a refusal.
TEST_F(PaymentRoadTest, CoinPaymentIsUnsignedAndAlwaysShowsTheMessage) {
  nameTheTarget();
  struct Case {
    const char* name;
    Answer answer;
    Keys events;
    Value toast;              // nil: none
    std::int32_t coinsAfter;  // starting from 7
  };
  const std::vector<Case> cases = {
      {"paid",
       Answer::json(Dictionary{{"status", 1}, {"msg", "Thành công"}, {"coin", 40}}),
       {Event_HideLoadingView, Event_ShowToast},
       Dictionary{{"msg", "Thành công"}},
       40},
      {"refused with a balance",
       Answer::json(Dictionary{{"status", 0}, {"msg", "Không đủ"}, {"coin", "3"}}),
       {Event_HideLoadingView, Event_ShowToast},
       Dictionary{{"msg", "Không đủ"}},
       3},
      // A refusal without "coin" must not show a balance of 0.
      {"refused without a balance",
       Answer::json(Dictionary{{"status", 0}, {"msg", "Lỗi"}}),
       {Event_HideLoadingView, Event_ShowToast},
       Dictionary{{"msg", "Lỗi"}},
       7},
      {"no message", Answer::json(Dictionary{{"status", 1}}), {Event_HideLoadingView}, Value(), 7},
      {"no reply", Answer::text("down", 503), {Event_HideLoadingView}, Value(), 7},
  };
  for (const Case& c : cases) {
    server().answer("payment_coin", c.answer);
    UserData::getInstance()->setExtraCoin(7);
    bus().clear();
    // Counting the handled replies before the call lets waitForReplies wait for exactly one more.
    const std::size_t replies = handledReplies();
    Orvek::getInstance()->buyItemWithGameOrder();
    waitForReplies(replies + 1);
    EXPECT_EQ(bus().names(), c.events) << c.name;
    EXPECT_EQ(bus().payloadOf(Event_ShowToast), c.toast) << c.name;
    EXPECT_EQ(Orvek::getInstance()->getExtraCoin(), c.coinsAfter) << c.name;
  }

  const RecordedRequest request = server().last("payment_coin");
  // The coin form carries no sign and no version, unlike the store receipt's form.
  EXPECT_EQ(request.keys(), (Keys{"accessToken", "char_id", "server_id", "payment_id", "appId"}));
  EXPECT_EQ(request.field("accessToken"), "tok-P");
  EXPECT_EQ(request.field("char_id"), "char-1");
  EXPECT_EQ(request.field("server_id"), "server-2");
  EXPECT_EQ(request.field("payment_id"), "pay-3");
  EXPECT_EQ(request.field("appId"), testing::kAppId);
}

TEST_F(PaymentRoadTest, CoinPaymentCallsBackOnceEitherWay) {
  server().answer("payment_coin", Answer::json(Dictionary{{"status", 1}, {"msg", "ok"}}));
  std::vector<std::pair<bool, Value>> calls;
  const auto record = [&](bool success, const Value& reply) { calls.emplace_back(success, reply); };
  const std::size_t replies = handledReplies();
  // A nil payload is accepted. The completion runs later, from the reply, so calls is still empty
  // right after this returns.
  APIHandler::getInstance()->processPaymentCoin(Value(), record);
  EXPECT_TRUE(calls.empty());  // never inside the call
  waitForReplies(replies + 1);
  server().answer("payment_coin", Answer::text("no"));
  APIHandler::getInstance()->processPaymentCoin(Value(), record);
  waitForReplies(replies + 2);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[0].first);
  EXPECT_EQ(calls[0].second, Value(Dictionary{{"status", 1}, {"msg", "ok"}}));
  EXPECT_FALSE(calls[1].first);
  // A reply that is not JSON reports failure with a nil reply value.
  EXPECT_TRUE(calls[1].second.isNil());
}

// The log form signs only accessToken and appId, sorted: "tok-P#app-1#" followed by the key. Even
// a status of -1 posts nothing beyond the request itself.
TEST_F(PaymentRoadTest, PaymentLogIsSignedAndItsReplyIgnored) {
  server().answer("payment_log", Answer::json(Dictionary{{"status", -1}, {"msg", "x"}}));
  postAndWait(Request_PaymentLog);
  const RecordedRequest request = server().last("payment_log");
  EXPECT_EQ(request.keys(), (Keys{"accessToken", "appId", "sign"}));
  EXPECT_EQ(request.field("sign"), StringHelper::md5("tok-P#app-1#s3cret-key"));
  EXPECT_EQ(bus().names(), (Keys{Request_PaymentLog}));
}

// A package purchase goes to the store, not the server: IAPUtility reports statuses through its
// own callback, and processRegisterIAP's completion is left unused.
TEST_F(PaymentRoadTest, BuyingAPackageHandsItToTheStoreAndNeverCallsBack) {
  auto store = std::make_shared<platform::services::FakeStore>();
  store->setProducts({platform::services::Product("com.demo.gold1", "Gold", "$0.99")});
  // The store is installed before setupWithListPackages so the product list loads from it;
  // runUntilIdle lets that load finish before anything is bought.
  platform::services::Services::setStore(store);
  std::vector<std::int64_t> statuses;
  const auto iap = IAPUtility::getInstance();
  iap->setCallback(
      [&](std::int64_t status, const std::optional<std::string>&) { statuses.push_back(status); });
  iap->setupWithListPackages(std::vector<std::string>{"com.demo.gold1"});
  platform::RunLoop::main().runUntilIdle();

  bool calledBack = false;
  const auto never = [&](bool, const Value&) { calledBack = true; };
  const auto handler = APIHandler::getInstance();
  handler->processRegisterIAP(Dictionary{{"productId", "com.demo.gold1"}}, never);
  // This id is not in the loaded list, so it adds no store payment.
  handler->processRegisterIAP(Dictionary{{"productId", "not.loaded"}}, never);
  platform::RunLoop::main().runUntilIdle();

  ASSERT_EQ(store->addedPayments().size(), 1u);
  EXPECT_EQ(store->addedPayments()[0].productIdentifier(), "com.demo.gold1");
  // The unknown product fails at once through the store's callback; the purchase completes.
  EXPECT_EQ(statuses, (std::vector<std::int64_t>{1, 0}));
  EXPECT_FALSE(calledBack);
  // Neither the purchase nor the failed one reaches the fake server.
  EXPECT_TRUE(server().requests().empty());
}

}  // namespace
}  // namespace orvek
