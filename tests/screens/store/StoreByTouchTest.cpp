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
class StoreByTouchTest : public StoreFixture {};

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
  const auto grid = hands.shownNamedIn("contentCollectionView", "collectionView");
  ASSERT_TRUE(grid) << hands.dump();
  std::vector<std::shared_ptr<platform::ui::View>> packages;
  for (const auto& item : grid->subviews()) {
    if (item->className() == "IAPItemCollectionViewCell" &&
        window_->frontMostShown([&](const platform::ui::View& view) { return &view == item.get(); },
                                grid)) {
      packages.push_back(item);
    }
  }
  ASSERT_EQ(packages.size(), 2u) << hands.dump();
  const auto second =
      std::max_element(packages.begin(), packages.end(), [](const auto& a, const auto& b) {
        return std::pair(a->frame().minY(), a->frame().minX()) <
               std::pair(b->frame().minY(), b->frame().minX());
      });
  ASSERT_TRUE(hands.tap(*second));
  hands.frames();
  EXPECT_EQ(boughtProducts(), std::vector<std::string>{gems.id});
}

}  // namespace
}  // namespace orvek::testing
