/*
 * Drives the configuration fetch end to end against the fake server. It checks what an accepted,
 * refused or event-triggered reply leaves in SDKConfig and IAPData, on the notification bus, and
 * in the fake analytics, conversion and attribution services. configReply builds the one reply
 * every test reuses; the trade switch is its only variable part. fetchConfig runs the completion
 * form of the fetch and waits until its reply has been handled. Each test sets the server's answer
 * before fetching, then inspects the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controller/APIHandler.h"
#include "Data/IAPData.h"
#include "Data/SDKConfig.h"
#include "Utility/StringHelper.h"
#include "integration/client/RoadFixture.h"

namespace orvek {
namespace {

using platform::Dictionary;
using platform::List;
using platform::Null;
using platform::Value;
using testing::Answer;
using testing::RoadFixture;
using Keys = std::vector<std::string>;

// Builds an accepted reply (status 1) whose lists mix good and malformed entries: a bare string
// among the menu objects, a product with a text typePay and a fractional value, and a product with
// a null productId.
Value configReply(Value enableBtnTrans) {
  Dictionary reply{
      {"status", 1},
      {"isTest", "true"},
      {"menu", List{Value(Dictionary{{"title", "Nạp"}, {"type", "PAY"}}), Value("not an object"),
                    Value(Dictionary{{"title", "Tài khoản"}, {"type", "ACCOUNT"}})}},
      {"inAppConf",
       List{Value(Dictionary{{"amountString", "$0.99"},
                             {"icon", "https://cdn/g1.png"},
                             {"value", 20000},
                             {"productId", "com.demo.gold1"},
                             {"typePay", 4}}),
            Value(Dictionary{{"amountString", "50k"}, {"value", 12.7}, {"typePay", "2"}}),
            Value(Dictionary{{"productId", Null{}}, {"typePay", 4}, {"value", "7"}})}},
      {"icon_url", "https://cdn/icon.png"},
      {"currency_url", "https://cdn/coin.png"},
      {"guideline", "https://site/terms"},
      {"appflyerDevKey", "dev-key"},
      {"actId", "act-1"},
      {"actLabel", "label-1"},
      {"actValue", "1.0"},
      {"fb_secret", "fb-secret"},
      {"fb_id", "fb-app"},
      {"fb_redirect_uri", "https://site/fb"},
      {"gaId", "UA-9"},
      {"appstoreId", "store-9"},
      {"helpIconGrayURL", "https://cdn/help0.png"},
      {"helpIconYellowURL", "https://cdn/help1.png"},
      {"fb_display_name", "Demo"}};
  // A nil argument leaves enableBtnTrans out of the reply, which the trade-switch test uses as its
  // missing case.
  if (!enableBtnTrans.isNil()) {
    reply.emplace("enableBtnTrans", enableBtnTrans);
  }
  return reply;
}

class ConfigRoadTest : public RoadFixture {
 protected:
  // Fetches the configuration as the launcher does after a login; true when the completion ran.
  bool fetchConfig() {
    bool calledBack = false;
    // The reply count is read before the call, so the wait below targets exactly the one reply
    // this fetch causes.
    const std::size_t replies = handledReplies();
    // An empty Value is the request payload. The completion asserts success, so a refused reply is
    // expected not to call it at all; fetchConfig reports that as false.
    APIHandler::getInstance()->processSDKConfigCallBack(Value(), [&](bool success, const Value&) {
      EXPECT_TRUE(success);
      calledBack = true;
    });
    waitForReplies(replies + 1);
    return calledBack;
  }
};

TEST_F(ConfigRoadTest, AnAcceptedConfigurationFillsTheKitAndStartsTheServices) {
  server().answer("sdk_config", Answer::json(configReply(false)));
  // The launcher asks for the products as soon as the catalogue is in; the icon comes after.
  std::string iconAtCatalogue = "not posted";
  std::vector<std::string> idsAtCatalogue;
  // owner keeps the observer registered for the whole test, and the lambda captures the two locals
  // above by reference.
  auto owner = std::make_shared<int>(0);
  platform::NotificationCenter::defaultCenter().addObserver(
      owner, Response_PaymentConfig_Success, [&] {
        // Read when the catalogue event fires. The "not posted" start value tells an empty icon
        // apart from an event that never fired.
        iconAtCatalogue = SDKConfig::getInstance()->urlIcon();
        idsAtCatalogue = IAPData::getInstance()->getListIAPPackageID();
      });

  EXPECT_TRUE(fetchConfig());

  const auto request = server().last("sdk_config");
  EXPECT_EQ(request.keys(), (Keys{"appId", "sign"}));
  // appId is the only signed value, so the signature is md5("app-1#s3cret-key"): the value, a '#',
  // then the key text.
  EXPECT_EQ(request.field("sign"), StringHelper::md5("app-1#s3cret-key"));

  // enableBtnTrans is false here, so the hide event follows the catalogue event.
  EXPECT_EQ(bus().names(), (Keys{Response_PaymentConfig_Success, Event_HideTradeButton}));
  // At the catalogue event the icon is still empty and the product IDs are already loaded, so
  // products are announced before the icon is stored.
  EXPECT_EQ(iconAtCatalogue, "");
  // The product with a null productId is counted as a package but adds no ID to this list.
  EXPECT_EQ(idsAtCatalogue, (Keys{"com.demo.gold1"}));

  const auto config = SDKConfig::getInstance();
  // The bare string in the menu is skipped, so the two objects remain and the second one sits at
  // index 1.
  ASSERT_EQ(config->arrMenu()->size(), 2u);
  EXPECT_EQ((*config->arrMenu())[1].modelName(), "Tài khoản");
  EXPECT_EQ((*config->arrMenu())[1].modelType(), "ACCOUNT");
  const auto catalogue = IAPData::getInstance();
  // Two packages of type 4: the full one, and the one with a null productId and value "7". The
  // text typePay "2" still files the second product under type 2.
  EXPECT_EQ(catalogue->getNumPaymentPackage(4), 2);
  const auto first = catalogue->getPaymentPackage(4, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->price(), "$0.99");
  EXPECT_EQ(first->packageUrl(), "https://cdn/g1.png");
  EXPECT_EQ(first->exchangePrice(), "20000");
  EXPECT_EQ(first->packageID(), "com.demo.gold1");
  const auto second = catalogue->getPaymentPackage(2, 0);
  ASSERT_TRUE(second);
  // The fractional value 12.7 is kept as "12", its integer part.
  EXPECT_EQ(second->exchangePrice(), "12");

  EXPECT_TRUE(config->isSetup());
  EXPECT_TRUE(config->isTest());
  // isHiddenTradeButton reads false although the hide event was posted; across the trade-switch
  // cases it is always the inverse of that event.
  EXPECT_FALSE(config->isHiddenTradeButton());
  EXPECT_EQ(config->urlIcon(), "https://cdn/icon.png");
  EXPECT_EQ(config->currentUrl(), "https://cdn/coin.png");
  EXPECT_EQ(config->urlTerms(), "https://site/terms");
  EXPECT_EQ(config->clientSecretFacebook(), "fb-secret");
  EXPECT_EQ(config->clientIdFacebook(), "fb-app");
  EXPECT_EQ(config->linkRedirect(), "https://site/fb");
  EXPECT_EQ(config->helpIconGray(), "https://cdn/help0.png");
  EXPECT_EQ(config->helpIconYellowURL(), "https://cdn/help1.png");
  EXPECT_EQ(config->appName(), "Demo");

  using platform::services::FakeAdConversionReporter;
  using platform::services::FakeAnalytics;
  using platform::services::FakeAttributionTracker;
  // One "init" screen view under the gaId, and the same conversion reported twice, first with the
  // flag false, then true.
  EXPECT_EQ(analytics_->screenViews(), (std::vector<FakeAnalytics::ScreenView>{{"UA-9", "init"}}));
  EXPECT_EQ(conversions_->conversions(),
            (std::vector<FakeAdConversionReporter::Conversion>{{"act-1", "label-1", "1.0", false},
                                                               {"act-1", "label-1", "1.0", true}}));
  // The attribution tracker gets its dev key before the app ID.
  EXPECT_EQ(attribution_->calls(), (std::vector<FakeAttributionTracker::Call>{
                                       {"setDevKey", "dev-key"}, {"setAppID", "store-9"}}));
  // The attribution adapter now reports each activation.
  post(Event_AppDidBecomeActive);
  EXPECT_EQ(attribution_->launches(), 1);
}

TEST_F(ConfigRoadTest, TheTradeSwitchHidesTheTradeEntriesUnlessItIsOn) {
  struct Case {
    const char* name;
    Value enableBtnTrans;
    bool hides;
  };
  // Only true and the text "1" keep the trade entries. false and an absent key both hide them.
  const std::vector<Case> cases = {
      {"true", true, false}, {"1", "1", false}, {"false", false, true}, {"missing", Value(), true}};
  for (const Case& c : cases) {
    server().answer("sdk_config", Answer::json(configReply(c.enableBtnTrans)));
    // Cleared per case so saw() sees only this fetch's events.
    bus().clear();
    EXPECT_TRUE(fetchConfig()) << c.name;
    EXPECT_EQ(bus().saw(Event_HideTradeButton), c.hides) << c.name;
    EXPECT_EQ(SDKConfig::getInstance()->isHiddenTradeButton(), !c.hides) << c.name;
  }
  // Every accepted reply starts the services again.
  EXPECT_EQ(analytics_->screenViews().size(), cases.size());
}

TEST_F(ConfigRoadTest, ARefusedConfigurationChangesNothing) {
  // The first fetch is accepted with the switch on, so it posts no hide event and fills the state
  // the refusals must leave alone.
  server().answer("sdk_config", Answer::json(configReply(true)));
  ASSERT_TRUE(fetchConfig());
  bus().clear();

  // Status 0 carries a gaId that must not be applied; status -1 and an empty HTTP 500 body follow.
  // None of them runs the completion.
  for (const Answer& refusal :
       {Answer::json(Dictionary{{"status", 0}, {"msg", "Lỗi"}, {"gaId", "other"}}),
        Answer::json(Dictionary{{"status", -1}}), Answer::text("", 500)}) {
    server().answer("sdk_config", refusal);
    EXPECT_FALSE(fetchConfig());
  }
  // No refusal posts anything, GAId and both type-4 packages survive, and only the first fetch
  // started the services.
  EXPECT_TRUE(bus().names().empty());
  EXPECT_EQ(SDKConfig::getInstance()->GAId(), "UA-9");
  EXPECT_EQ(IAPData::getInstance()->getNumPaymentPackage(4), 2);
  EXPECT_EQ(analytics_->screenViews().size(), 1u);
}

TEST_F(ConfigRoadTest, TheEventFormLeavesTheCatalogueAndTheCurrencyAlone) {
  server().answer("sdk_config", Answer::json(configReply(false)));
  // The notification route fills the configuration fields and the menu, but posts no catalogue
  // event, stores no products and leaves currentUrl empty.
  postAndWait(Request_SDKConfig);
  // The request event itself is recorded first, then the hide event, since the switch is false.
  EXPECT_EQ(bus().names(), (Keys{Request_SDKConfig, Event_HideTradeButton}));
  const auto config = SDKConfig::getInstance();
  EXPECT_EQ(config->GAId(), "UA-9");
  EXPECT_EQ(config->urlIcon(), "https://cdn/icon.png");
  EXPECT_EQ(config->arrMenu()->size(), 2u);
  EXPECT_EQ(config->currentUrl(), "");
  EXPECT_EQ(IAPData::getInstance()->getNumPaymentPackage(4), 0);
}

}  // namespace
}  // namespace orvek
