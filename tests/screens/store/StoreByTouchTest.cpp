#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "screens/HostHands.h"
#include "screens/store/StoreFixture.h"

namespace orvek::testing {
namespace {

// The store grid of the main panel, touched as a player touches it.
class StoreByTouchTest : public StoreFixture {
 protected:
  // The packages of the grid a player sees, top to bottom and left to right.
  std::vector<std::shared_ptr<platform::ui::View>> shownPackages(const HostHands& hands) const {
    std::vector<std::shared_ptr<platform::ui::View>> packages;
    const auto grid = hands.shownNamedIn("contentCollectionView", "collectionView");
    if (!grid) {
      return packages;
    }
    for (const auto& item : grid->subviews()) {
      if (item->className() == "IAPItemCollectionViewCell" &&
          window_->frontMostShown(
              [&](const platform::ui::View& view) { return &view == item.get(); }, grid)) {
        packages.push_back(item);
      }
    }
    std::sort(packages.begin(), packages.end(), [](const auto& a, const auto& b) {
      return std::pair(a->frame().minY(), a->frame().minX()) <
             std::pair(b->frame().minY(), b->frame().minX());
    });
    return packages;
  }
};

TEST_F(StoreByTouchTest, APackageTouchedOnTheGridAfterAnotherTabIsBoughtFromTheStore) {
  const Package gold{"vn.kestova.gold1", "", "22.000 đ", "100"};
  const Package gems{"vn.kestova.gems", "", "45.000 đ", "210"};
  setCatalogue({gold, gems});
  loadProducts({gold.id, gems.id});
  const HostHands hands(window_);
  Orvek::getInstance()->showPaymentScreen();
  hands.frames();
  // The store tab shows first; the player looks at the account tab and comes back, then touches
  // the second package of the grid.
  for (const char* tab : {"TÀI KHOẢN", "NẠP XU"}) {
    ASSERT_TRUE(hands.tap(hands.shownText(tab))) << hands.dump();
    hands.frames();
  }
  const auto packages = shownPackages(hands);
  ASSERT_EQ(packages.size(), 2u) << hands.dump();
  ASSERT_TRUE(hands.tap(packages[1]));
  hands.frames();
  EXPECT_EQ(boughtProducts(), std::vector<std::string>{gems.id});
}

// The catalogue comes from the account server and the products from the game's store: a package
// the server lists and the store does not sell shows, and a touch on it buys nothing. The game
// learns which one from the log.
TEST_F(StoreByTouchTest, APackageTheStoreDoesNotSellIsLoggedWithItsProductIdWhenTouched) {
  const Package gold{"vn.kestova.gold1", "", "22.000 đ", "100"};
  const Package gems{"vn.kestova.gems", "", "45.000 đ", "210"};
  setCatalogue({gold, gems});
  loadProducts({gold.id});
  const HostHands hands(window_);
  Orvek::getInstance()->showPaymentScreen();
  hands.frames();
  const auto packages = shownPackages(hands);
  ASSERT_EQ(packages.size(), 2u) << hands.dump();

  ASSERT_TRUE(hands.tap(packages[1]));
  hands.frames();
  EXPECT_TRUE(boughtProducts().empty());
  EXPECT_EQ(log_->count("the store does not sell \"vn.kestova.gems\""), 1u)
      << ::testing::PrintToString(log_->lines());

  ASSERT_TRUE(hands.tap(packages[0]));
  hands.frames();
  EXPECT_EQ(boughtProducts(), std::vector<std::string>{gold.id});
  EXPECT_EQ(log_->count("the store does not sell"), 1u) << "only the unsold package is logged";
}

}  // namespace
}  // namespace orvek::testing
