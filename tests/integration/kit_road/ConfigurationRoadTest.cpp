/*
 * Runs once with the server's trade switch on and once with it off, checking that a login makes
 * the kit apply the server's configuration. The fixture's configure hook sets the switch from the
 * test parameter and gives the server a three-tab menu. The test logs the seeded player in and
 * compares the menu tabs, the package catalogue, the products asked of the store, the analytics
 * ids and the trade flag with what the server was given. A logout and a second login then show
 * whether the rebuilt overlay carries the trade button.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Data/IAPData.h"
#include "Data/SDKConfig.h"
#include "Orvek.h"
#include "Utility/IAPUtility.h"
#include "View/ATControl/ATMenu.h"
#include "View/ATView.h"
#include "integration/kit_road/KitRoadFixture.h"
#include "platform/ui/Button.h"

namespace orvek::testing {
namespace {

using Names = std::vector<std::string>;

// The launcher bar's trade-history button.
constexpr int kTradeButtonTag = 2;

// Scans the buttons of the overlay's current menu, so the answer reflects whichever overlay the
// latest login built.
bool overlayHasTradeButton() {
  for (const auto& button : Orvek::getInstance()->atView()->atMenu()->arrButtons()) {
    if (button->tag() == kTradeButtonTag) {
      return true;
    }
  }
  return false;
}

// The server's trade switch, on and off.
class ConfigurationRoadTest : public KitRoadFixture, public ::testing::WithParamInterface<bool> {
 protected:
  // The same three tabs are used for both parameters, so only the trade switch differs between the
  // two runs.
  void configure(server::AccountServerOptions& options) override {
    options.settings.tradeEntriesShown = GetParam();
    options.menu = {{"Nạp", "PAY"}, {"Lịch sử", "TRANS"}, {"Quà", "GIFT"}};
  }
};

// After a login the kit fetches "sdk_config" and applies it: the panel's tabs, the store
// packages (asked of the store at once), the analytics ids and the trade switch.
TEST_P(ConfigurationRoadTest, LoginAppliesTheServersConfiguration) {
  const bool tradeShown = GetParam();
  ASSERT_NO_FATAL_FAILURE(logInSeededPlayer());
  const auto config = SDKConfig::getInstance();
  ASSERT_TRUE(config->isSetup());

  Names tabs;
  for (const MenuModel& tab : *config->arrMenu()) {
    tabs.push_back(tab.modelName() + "/" + tab.modelType());
  }
  EXPECT_EQ(tabs, (Names{"Nạp/PAY", "Lịch sử/TRANS", "Quà/GIFT"}));

  Names packageIds;
  for (const auto& package : server::AccountServerOptions::defaultPackages()) {
    packageIds.push_back(package.productId);
  }
  EXPECT_EQ(IAPData::getInstance()->getListIAPPackageID(), packageIds);
  // The package found here must be the first of the catalogue, with an exchange price of "100".
  const auto cheapest = IAPData::getInstance()->getPaymentPackage(4, 0);
  ASSERT_TRUE(cheapest);
  EXPECT_EQ(cheapest->packageID(), packageIds.front());
  EXPECT_EQ(cheapest->exchangePrice(), "100");
  Names storeIds;
  for (const auto& product : IAPUtility::getInstance()->listProducts()) {
    storeIds.push_back(product.productIdentifier());
  }
  // Sorting both lists compares them as sets; the catalogue's order was already checked against
  // getListIAPPackageID.
  std::sort(storeIds.begin(), storeIds.end());
  std::sort(packageIds.begin(), packageIds.end());
  EXPECT_EQ(storeIds, packageIds) << "the store was asked for the catalogue's products";

  const server::ClientSettings defaults;
  EXPECT_EQ(config->GAId(), defaults.googleAnalyticsId);
  EXPECT_EQ(config->appName(), defaults.gameName);
  EXPECT_FALSE(config->urlTerms().empty()) << "the server fills in its own terms page";
  const platform::services::FakeAnalytics::ScreenView initView{defaults.googleAnalyticsId, "init"};
  EXPECT_NE(std::find(analytics_->screenViews().begin(), analytics_->screenViews().end(), initView),
            analytics_->screenViews().end());

  // The flag must equal tradeEntriesShown as sent, and Event_HideTradeButton must have been posted
  // only when the switch was off.
  EXPECT_EQ(config->isHiddenTradeButton(), tradeShown) << "the switch as it came";
  EXPECT_EQ(bus().saw(Event_HideTradeButton), !tradeShown);
  // Holds for both parameters: only an overlay built by a later login follows the switch.
  EXPECT_FALSE(overlayHasTradeButton());

  // The overlay that the next login builds follows the switch.
  post(Request_Logout);
  ASSERT_TRUE(waitFor([&] { return !game().order.empty() && game().order.back() == "logout"; }));
  ASSERT_NO_FATAL_FAILURE(logIn(kPlayer, kPlayerPassword));
  EXPECT_EQ(overlayHasTradeButton(), tradeShown);
}

// Bool() yields false then true; the name generator turns these into the TradeOff and TradeOn
// suffixes.
INSTANTIATE_TEST_SUITE_P(TradeSwitch, ConfigurationRoadTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "TradeOn" : "TradeOff"; });

}  // namespace
}  // namespace orvek::testing
