/*
 * Tests the store tab of the main panel, where an IAPCollectionViewCell holds a grid of
 * IAPItemCollectionViewCell items, one per in-app package. Each test fills the catalogue, then
 * calls openGrid, which opens the panel, picks tab 0 and fetches the content cell. The tests check
 * filtering and order, the placeholder and picture loading, item sizes by device idiom, and
 * whether a tap adds a store payment. Tests that open the panel in a loop close it at the end of
 * each pass.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "View/Screen/IAPCollectionViewCell.h"
#include "View/Screen/IAPItemCollectionViewCell.h"
#include "platform/foundation/Device.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "screens/store/StoreFixture.h"

namespace orvek::testing {
namespace {

using platform::ui::IndexPath;

// The store grid is the panel's first tab.
constexpr int kStoreTab = 0;

class StoreGridTest : public StoreFixture {
 protected:
  // The panel comes back through the reference so the caller can close it. nullptr means either no
  // panel opened or its content has no collection view; the latter is also recorded as a failed
  // expectation.
  std::shared_ptr<IAPCollectionViewCell> openGrid(std::shared_ptr<MainViewController>& panel) {
    panel = open();
    if (!panel) {
      return nullptr;
    }
    pickTab(panel, kStoreTab);
    auto grid = content<IAPCollectionViewCell>(panel);
    EXPECT_TRUE(grid && grid->collectionView()) << driver_->dump();
    return grid && grid->collectionView() ? grid : nullptr;
  }

  std::shared_ptr<IAPItemCollectionViewCell> itemAt(
      const std::shared_ptr<IAPCollectionViewCell>& grid, int item) {
    return driver_->cellAt<IAPItemCollectionViewCell>(grid->collectionView(),
                                                      IndexPath::forItem(item, 0));
  }
};

// An in-app package with an empty url: its item is shown but no picture load is expected for it.
const Package kNoPicture{"vn.kestova.bare", "", "99.000 đ", "500"};

TEST_F(StoreGridTest, ShowsTheInAppPackagesInCatalogueOrderAndNothingElse) {
  struct Case {
    const char* name;
    std::vector<Package> catalogue;
    std::vector<std::string> shownUrls;
  };
  // In the mixed case kCard is skipped and kNoPicture is still the third item. Its empty entry
  // skips the pending-load check.
  const Case cases[] = {
      {"mixed types", {kGold, kCard, kGems, kNoPicture}, {kGold.url, kGems.url, ""}},
      {"no in-app package", {kCard}, {}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setCatalogue(c.catalogue);
    std::shared_ptr<MainViewController> panel;
    auto grid = openGrid(panel);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->backgroundColor(), platform::ui::Color::clear());
    EXPECT_EQ(grid->collectionView()->backgroundColor(), platform::ui::Color::clear());
    // The grid takes 2.65/4 of the panel's width; a panel 1000 wide gives a grid 662.5 wide.
    EXPECT_EQ(grid->width(), panel->view()->frame().width() * 2.65 / 4);
    ASSERT_EQ(grid->collectionView()->numberOfItems(0), static_cast<int>(c.shownUrls.size()));
    for (std::size_t i = 0; i < c.shownUrls.size(); ++i) {
      auto item = itemAt(grid, static_cast<int>(i));
      ASSERT_TRUE(item && item->cellImage()) << driver_->dump();
      ASSERT_TRUE(item->cellImage()->image()) << i;
      // Every item starts with the placeholder before any load is answered.
      EXPECT_EQ(item->cellImage()->image()->name(), "placeholder.png") << i;
      if (!c.shownUrls[i].empty()) {
        EXPECT_GE(images_->pendingCount(c.shownUrls[i]), 1u) << i;
      }
    }
    // The other types' pictures are never fetched.
    EXPECT_EQ(images_->pendingCount(kCard.url), 0u);
    // The panel is closed on each pass so the next case opens a new one.
    close(panel);
  }
}

TEST_F(StoreGridTest, APictureReplacesThePlaceholderAndAFailedOneKeepsIt) {
  setCatalogue({kGold, kGems});
  std::shared_ptr<MainViewController> panel;
  auto grid = openGrid(panel);
  ASSERT_TRUE(grid);
  auto gold = itemAt(grid, 0);
  auto gems = itemAt(grid, 1);
  ASSERT_TRUE(gold && gems);
  answerPictures(kGold.url, true);
  // A failed load keeps the placeholder, unlike the package screen's rows, which are left with no
  // image.
  answerPictures(kGems.url, false);
  ASSERT_TRUE(gold->cellImage()->image() && gems->cellImage()->image());
  EXPECT_EQ(gold->cellImage()->image()->url(), kGold.url);
  EXPECT_EQ(gems->cellImage()->image()->name(), "placeholder.png");
}

// The picture the loader brings is drawn where the player sees the package, in its own colours.
TEST_F(StoreGridTest, APackagesPictureIsDrawnInItsCell) {
  setCatalogue({kGold});
  std::shared_ptr<MainViewController> panel;
  auto grid = openGrid(panel);
  ASSERT_TRUE(grid);
  auto gold = itemAt(grid, 0);
  ASSERT_TRUE(gold && gold->cellImage());
  // Every pixel of the 4 by 4 picture is the same colour, so any point of the cell it covers must
  // read back as magenta.
  constexpr platform::ui::Pixel kMagenta{255, 0, 255, 255};
  auto pixels = std::make_shared<platform::ui::Bitmap>(4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      pixels->setPixel(x, y, kMagenta);
    }
  }
  // Every request the cell made is answered: only the newest one counts.
  const auto picture = platform::ui::Image::withBitmap("", pixels);
  // The first answer is asserted, so at least one request must have been waiting. The loop then
  // answers any others.
  ASSERT_TRUE(images_->succeed(kGold.url, picture));
  while (images_->succeed(kGold.url, picture)) {
  }
  driver_->runUntilIdle();
  const auto shown = gold->cellImage();
  // The cell's centre is converted into window coordinates because the renderer draws the whole
  // window.
  const auto middle = shown->convertPointTo(
      {shown->bounds().width() / 2, shown->bounds().height() / 2}, window_.get());
  const auto drawn = platform::render::Renderer::render(*window_);
  EXPECT_EQ(drawn.pixelAt(static_cast<int>(middle.x), static_cast<int>(middle.y)), kMagenta)
      << "at (" << middle.x << ", " << middle.y << ")";
}

// Items are a quarter of the grid's width. Their height is a quarter of the grid on a phone and a
// fifth on a pad: a 400 by 300 grid gives 100 by 75 items on a phone and 100 by 60 on a pad.
TEST_F(StoreGridTest, ItemsAreAQuarterOfTheGridWideAndAQuarterOrAFifthHighByDevice) {
  struct Case {
    platform::UserInterfaceIdiom idiom;
    double rows;
  };
  const Case cases[] = {{platform::UserInterfaceIdiom::Phone, 4},
                        {platform::UserInterfaceIdiom::Pad, 5}};
  setCatalogue({kGold, kGems});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    // The idiom is set before openGrid, so the layout is built for that device.
    driver_->setIdiom(c.idiom);
    std::shared_ptr<MainViewController> panel;
    auto grid = openGrid(panel);
    ASSERT_TRUE(grid);
    const platform::ui::Size frame = grid->collectionView()->frame().size;
    const auto first = grid->collectionView()->frameForItem(IndexPath::forItem(0, 0));
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->size.width, frame.width / 4);
    EXPECT_DOUBLE_EQ(first->size.height, frame.height / c.rows);
    // No section insets: the first item sits in the grid's corner.
    EXPECT_DOUBLE_EQ(first->origin.x, 0);
    EXPECT_DOUBLE_EQ(first->origin.y, 0);
    close(panel);
  }
}

TEST_F(StoreGridTest, ATapBuysThatPackageFromTheStoreWithoutAskingTheServer) {
  setCatalogue({kGold, kCard, kGems});
  // The store sells only the two in-app products; kCard is left to the catalogue.
  loadProducts({kGold.id, kGems.id});
  std::shared_ptr<MainViewController> panel;
  auto grid = openGrid(panel);
  ASSERT_TRUE(grid);
  // The second item is the second in-app package, not the second of the catalogue.
  const auto picked = driver_->select(grid->collectionView(), IndexPath::forItem(1, 0));
  ASSERT_TRUE(picked) << picked;
  driver_->runUntilIdle();
  EXPECT_EQ(boughtProducts(), std::vector<std::string>{kGems.id});
  // The server hears of the purchase only with the store's receipt.
  for (const RecordedRequest& request : server().requests()) {
    // Any command containing "payment" would mean the tap reached the server before the store.
    EXPECT_EQ(request.command().find("payment"), std::string::npos) << request.command();
  }
}

// Like the package screen's shrink case, this calls didSelectItem directly on an item the
// collection view still shows after the catalogue has dropped it.
TEST_F(StoreGridTest, ATapOnAPackageTheCatalogueNoLongerHasDoesNothing) {
  setCatalogue({kGold, kGems});
  loadProducts({kGold.id, kGems.id});
  std::shared_ptr<MainViewController> panel;
  auto grid = openGrid(panel);
  ASSERT_TRUE(grid);
  ASSERT_TRUE(itemAt(grid, 1));
  // A new configuration shrinks the catalogue while the grid still shows two items.
  setCatalogue({kGold});
  grid->didSelectItem(*grid->collectionView(), IndexPath::forItem(1, 0));
  driver_->runUntilIdle();
  EXPECT_TRUE(boughtProducts().empty());
  // The next fill shows what the catalogue holds now.
  panel->reloadData();
  grid = content<IAPCollectionViewCell>(panel);
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->collectionView()->numberOfItems(0), 1);
}

}  // namespace
}  // namespace orvek::testing
