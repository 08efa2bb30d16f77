/*
 * Checks that the Orvek facade forwards game callbacks, the payment target, extra payment data,
 * coins, analytics ids, client settings, the debug domain and Facebook info to the kit, and reads
 * each result back through the facade, APIHandler or UserData. Callbacks run when their event name
 * is posted on the default notification center. Each test relies on KitFixture to reset the kit
 * before and after it runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controller/APIHandler.h"
#include "Data/UserData.h"
#include "Orvek.h"
#include "kit/client/KitFixture.h"

namespace orvek {
namespace {

using platform::Dictionary;
using platform::Value;
using testing::KitFixture;

class FacadeTest : public KitFixture {
 protected:
  // The tests check their results right after post returns, without pumping a run loop, so
  // observers must already have run by then.
  static void post(const char* name, Value payload = {}) {
    platform::NotificationCenter::defaultCenter().post(name, std::move(payload));
  }
};

// Returns a fixed string so the test can see that getPaymentExtraData asks the registered object.
class ExtraData : public PaymentExtraDataProtocol {
 public:
  std::string getPaymentExtraData() override { return "order-77"; }
};

TEST_F(FacadeTest, RunsEachGameCallbackOnItsEventOnceSet) {
  const auto facade = Orvek::getInstance();
  // Before any callback is set, the events fall through.
  for (const char* name : {Event_CallbackToGameLogin, Event_CallbackToGameLogout,
                           Event_CallbackToGamePayment, Event_handleShowSDK, Event_handleHideSDK}) {
    // These posts happen before `calls` exists, so they only show that events with no callback set
    // are tolerated.
    post(name, Dictionary{{"k", "v"}});
  }

  // Records callback names in the order they fire, for comparison with the order of the posts
  // below.
  std::vector<std::string> calls;
  Value loginPayload;
  Value paymentPayload;
  facade->handleLoginWithCompletion([&](const Value& payload) {
    calls.push_back("login");
    loginPayload = payload;
  });
  facade->handleLogoutWithCompletion([&] { calls.push_back("logout"); });
  facade->handlePaymentWithCompletion([&](const Value& payload) {
    calls.push_back("payment");
    paymentPayload = payload;
  });
  facade->handleShowSDKCompletion([&] { calls.push_back("shown"); });
  facade->handleCloseSDKCompletion([&] { calls.push_back("closed"); });

  const Value login = Dictionary{{"userID", "42"}, {"username", "player"}, {"accessToken", "t"}};
  const Value payment = Dictionary{{"data", Dictionary{{"msg", "ok"}}}};
  post(Event_handleShowSDK);
  post(Event_CallbackToGameLogin, login);
  post(Event_CallbackToGamePayment, payment);
  post(Event_handleHideSDK);
  post(Event_CallbackToGameLogout);

  // The posts go show, login, payment, hide, logout, so Event_handleHideSDK must reach the close
  // completion, giving "closed" in fourth place.
  EXPECT_EQ(calls, (std::vector<std::string>{"shown", "login", "payment", "closed", "logout"}));
  // Each payload reaches its callback equal to the Value that was posted.
  EXPECT_EQ(loginPayload, login);
  EXPECT_EQ(paymentPayload, payment);
}

TEST_F(FacadeTest, PurchaseTarget) {
  const auto facade = Orvek::getInstance();
  // There is no game model until a call to setPaymentInfo succeeds.
  EXPECT_TRUE(facade->getGameModel().isNil());
  // An empty server is refused.
  EXPECT_FALSE(facade->setPaymentInfo("", "c1", "p1"));
  EXPECT_TRUE(facade->getGameModel().isNil());

  // An empty payment id is accepted. Together with the refusals below, this shows that only server
  // and character must be non-empty.
  EXPECT_TRUE(facade->setPaymentInfo("s1", "c1", ""));
  const Value first = Dictionary{{"character", "c1"}, {"payment", ""}, {"server", "s1"}};
  EXPECT_EQ(facade->getGameModel(), first);

  // A refused target keeps the previous one.
  EXPECT_FALSE(facade->setPaymentInfo("s2", "", "p2"));
  EXPECT_FALSE(facade->setPaymentInfo("", "", ""));
  EXPECT_EQ(facade->getGameModel(), first);

  EXPECT_TRUE(facade->setPaymentInfo("s2", "c2", "p2"));
  EXPECT_EQ(facade->getGameModel(),
            Value(Dictionary{{"character", "c2"}, {"payment", "p2"}, {"server", "s2"}}));
}

TEST_F(FacadeTest, ExtraPaymentDataAndCoins) {
  const auto facade = Orvek::getInstance();
  // Empty until an extra-data object is set.
  EXPECT_EQ(facade->getPaymentExtraData(), std::nullopt);
  facade->setPaymentExtraDataObject(std::make_shared<ExtraData>());
  EXPECT_EQ(facade->getPaymentExtraData(), "order-77");

  // The facade reads the coin count that UserData holds.
  UserData::getInstance()->setExtraCoin(1234);
  EXPECT_EQ(facade->getExtraCoin(), 1234);
}

TEST_F(FacadeTest, AnalyticsSetters) {
  const auto facade = Orvek::getInstance();
  facade->setGoogleAnalyticsID("UA-1");
  facade->setACTConversionID("conv", "label", "0.5");
  facade->setAppsFlyerDevKey("dev-key", "store-id");

  using platform::services::FakeAdConversionReporter;
  using platform::services::FakeAnalytics;
  using platform::services::FakeAttributionTracker;
  // setGoogleAnalyticsID leads to exactly one screen view named "init" under the given id.
  EXPECT_EQ(analytics_->screenViews(), (std::vector<FakeAnalytics::ScreenView>{{"UA-1", "init"}}));
  // One setACTConversionID call reports the same conversion twice, first with the last flag false
  // and then with it true.
  EXPECT_EQ(conversions_->conversions(),
            (std::vector<FakeAdConversionReporter::Conversion>{{"conv", "label", "0.5", false},
                                                               {"conv", "label", "0.5", true}}));
  // The dev key is set before the app id.
  EXPECT_EQ(attribution_->calls(), (std::vector<FakeAttributionTracker::Call>{
                                       {"setDevKey", "dev-key"}, {"setAppID", "store-id"}}));
  // getAppflyer hands back the same tracker the fixture installed.
  EXPECT_EQ(facade->getAppflyer(), attribution_);
}

TEST_F(FacadeTest, SettingsReachTheClient) {
  const auto facade = Orvek::getInstance();
  // Only the app id is checked; the key is not read back here.
  facade->setAppID("app-1", "key-1");
  EXPECT_EQ(APIHandler::getInstance()->appId(), "app-1");

  facade->setPermissionFacebook("public_profile,email");
  EXPECT_EQ(UserData::getInstance()->facebookPermission(), "public_profile,email");
}

TEST_F(FacadeTest, DomainDebugPicksTheDebugAddress) {
  // The configuration is applied before the facade and APIHandler are used, so the starting domain
  // is ServerURL.
  ServerAddresses::applyConfiguration(
      Dictionary{{"ServerURL", "https://prod.example/v1/user"},
                 {"ServerURLDebug", "https://dev.example/v1/user"}});
  const auto facade = Orvek::getInstance();
  EXPECT_EQ(APIHandler::getInstance()->serverDomain(), "https://prod.example/v1/user");
  // Setting the flag switches to ServerURLDebug, and clearing it switches back.
  facade->setDomainDebug(true);
  EXPECT_EQ(APIHandler::getInstance()->serverDomain(), "https://dev.example/v1/user");
  facade->setDomainDebug(false);
  EXPECT_EQ(APIHandler::getInstance()->serverDomain(), "https://prod.example/v1/user");
}

TEST_F(FacadeTest, FacebookInfoSetsThePlayersFacebookToken) {
  // Freezes the clock at 1'700'000'000, so the token expiring at 1'700'000'100 below is 100
  // seconds in the future.
  platform::Date::setFixedNow(platform::Date(1'700'000'000));
  const auto facade = Orvek::getInstance();
  UserData::getInstance()->setFacebookToken("stale");
  // With no token in APIHandler, the info is nil and the stale token in UserData is cleared to "".
  EXPECT_TRUE(facade->getFacebookInfo().isNil());
  EXPECT_EQ(UserData::getInstance()->facebookToken(), "");

  // The arguments are token, id and expiry time.
  APIHandler::getInstance()->setFacebookToken("fb-tok", "fb-1", 1'700'000'100);
  EXPECT_EQ(facade->getFacebookInfo(),
            Value(Dictionary{{"access_token", "fb-tok"}, {"fb_id", "fb-1"}}));
  // Reading the info copies the token into UserData.
  EXPECT_EQ(UserData::getInstance()->facebookToken(), "fb-tok");
}

}  // namespace
}  // namespace orvek
