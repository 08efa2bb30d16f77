/*
 * Tests the in-app package screen, VCPaymentInApp, through the test driver. The title bar is alone
 * in section 0 and one row per in-app package sits in section 1. SetUp sets the currency picture
 * URL and a four-package catalogue, so every test starts with three in-app rows unless it calls
 * setCatalogue before openScreen. openScreen builds the screen from its storyboard identifier and
 * presents it over root_vc_, either as a navigation root or pushed above a blank root. Loops that
 * open the screen more than once close it at the end of each pass, so the next openScreen can
 * again find it as the top controller.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Data/SDKConfig.h"
#include "Utility/EventNames.h"
#include "Utility/XUtility.h"
#include "View/Screen/CellPaymentCardExchange.h"
#include "View/Screen/TopHeaderCollectionViewCell.h"
#include "View/Screen/VCPaymentInApp.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screens/store/StoreFixture.h"

namespace orvek::testing {
namespace {

using platform::ui::IndexPath;
using platform::ui::InterfaceOrientation;
using platform::ui::NavigationController;

// Every IndexPath built in this file uses these two section numbers: the title bar is item 0 of
// section 0 and the packages are items of section 1.
constexpr int kTitleBarSection = 0;
constexpr int kPackageSection = 1;

// kRuby's type is left at its default, kPaymentTypeIAP. With kGold, kCard and kGems that makes
// three in-app packages and one card package.
const Package kRuby{"vn.kestova.ruby", "https://cdn.example.vn/ruby.png", "99.000 đ", "500"};
// SetUp stores this as SDKConfig's current URL. The rows are expected to load this one picture
// rather than each package's own url.
constexpr const char* kCurrencyUrl = "https://cdn.example.vn/xu.png";

// The package screen as a game would show it (the kit opens it nowhere): the root of a
// navigation controller presented over the game, or pushed onto one.
class PackageScreenTest : public StoreFixture {
 protected:
  // setCatalogue clears IAPData before refilling it, so packages left by an earlier test never
  // reach this screen.
  void SetUp() override {
    StoreFixture::SetUp();
    SDKConfig::getInstance()->setCurrentUrl(kCurrencyUrl);
    // kCard sits between two in-app packages so that row indices are seen to count in-app packages
    // only: row 1 is kGems, not kCard.
    setCatalogue({kGold, kCard, kGems, kRuby});
  }

  // With pushed false, the screen is the root of a newly presented navigation controller. With
  // pushed true, a blank controller is the root and the screen is pushed above it, so back has
  // something to pop to. settle() lets the presentation finish before the top controller is
  // checked.
  std::shared_ptr<VCPaymentInApp> openScreen(bool pushed = false) {
    auto screen = std::dynamic_pointer_cast<VCPaymentInApp>(
        XUtility::getInstance()->getViewController(VCPaymentInApp::kStoryboardIdentifier));
    // This is EXPECT rather than ASSERT because gtest's ASSERT macros cannot be used in a function
    // that returns a value. Returning nullptr lets the caller's ASSERT_TRUE stop the test, and the
    // log lines show why the screen was not built.
    EXPECT_TRUE(screen) << ::testing::PrintToString(log_->lines());
    if (!screen) {
      return nullptr;
    }
    if (pushed) {
      auto navigation =
          NavigationController::withRoot(std::make_shared<platform::ui::ViewController>());
      // The navigation controller is presented first and the screen pushed onto it afterwards,
      // both without animation.
      root_vc_->presentViewController(navigation, false);
      navigation->pushViewController(screen, false);
    } else {
      root_vc_->presentViewController(NavigationController::withRoot(screen), false);
    }
    settle();
    EXPECT_EQ(driver_->topController(), screen) << driver_->dump();
    return screen;
  }

  std::shared_ptr<TopHeaderCollectionViewCell> titleBar(
      const std::shared_ptr<VCPaymentInApp>& screen) {
    return driver_->cellAt<TopHeaderCollectionViewCell>(screen->collectionView(),
                                                        IndexPath::forItem(0, kTitleBarSection));
  }

  std::shared_ptr<CellPaymentCardExchange> rowAt(const std::shared_ptr<VCPaymentInApp>& screen,
                                                 int item) {
    return driver_->cellAt<CellPaymentCardExchange>(screen->collectionView(),
                                                    IndexPath::forItem(item, kPackageSection));
  }

  // This is a running total over the bus, so tests take a count before the action and compare
  // against it.
  std::size_t closePosts() { return bus().namesAmong({Event_ATCloseVC}).size(); }
};

TEST_F(PackageScreenTest, ATitleBarOverOneRowPerInAppPackageWithItsPriceAndValue) {
  auto screen = openScreen();
  ASSERT_TRUE(screen);
  auto bar = titleBar(screen);
  ASSERT_TRUE(bar) << driver_->dump();
  EXPECT_EQ(bar->labelTopHeader()->text(), "THANH TOÁN IAP");
  EXPECT_FALSE(bar->backButton()->isHidden());
  EXPECT_FALSE(bar->closeButton()->isHidden());
  // kCard is left out because its type is 1, not the in-app type. The rows keep catalogue order
  // among the remaining packages.
  const std::vector<Package> shown{kGold, kGems, kRuby};
  ASSERT_EQ(screen->collectionView()->numberOfItems(kPackageSection), 3);
  for (int i = 0; i < 3; ++i) {
    auto row = rowAt(screen, i);
    ASSERT_TRUE(row) << driver_->dump();
    // labelGold shows the package's exchange value and labelMoney its price; for row 0 these are
    // "100" and "22.000 đ".
    EXPECT_EQ(row->labelGold()->text(), shown[static_cast<std::size_t>(i)].exchange);
    EXPECT_EQ(row->labelMoney()->text(), shown[static_cast<std::size_t>(i)].price);
    EXPECT_EQ(row->index(), IndexPath::forItem(i, kPackageSection));
  }
}

// A catalogue holding only the card package leaves section 1 empty, but section 0 still has its
// title bar.
TEST_F(PackageScreenTest, AnEmptyCatalogueLeavesTheTitleBarAlone) {
  setCatalogue({kCard});
  auto screen = openScreen();
  ASSERT_TRUE(screen);
  EXPECT_TRUE(titleBar(screen));
  EXPECT_EQ(screen->collectionView()->numberOfItems(kPackageSection), 0);
}

// One-column layouts put the 20-point side margins on the package section's inset. Two-column
// layouts drop the inset and move the outer margin into each cell's constraints. In that case even
// items (the left column) get left 20, right 0, and odd items get left 0, right 20. For example, a
// landscape width of 800 gives rows of 400 by 90, and item 1 has a right constant of 20.
TEST_F(PackageScreenTest, RowsStandInOneColumnUprightAndTwoWithOuterMarginsOtherwise) {
  struct Case {
    const char* name;
    InterfaceOrientation orientation;
    bool twoColumns;
  };
  const Case cases[] = {
      {"portrait", InterfaceOrientation::Portrait, false},
      {"upside down", InterfaceOrientation::PortraitUpsideDown, false},
      {"landscape left", InterfaceOrientation::LandscapeLeft, true},
      {"landscape right", InterfaceOrientation::LandscapeRight, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The device is rotated before the screen opens, so the screen starts in that orientation
    // rather than relaying out on a change.
    driver_->rotate(c.orientation);
    auto screen = openScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->currentRotation(), c.orientation);
    // The expected sizes are read from the main screen's width after the rotation, so they hold
    // for whichever size the driver reports.
    const double width = platform::ui::Screen::main().bounds().width();
    auto collection = screen->collectionView();
    const auto bar = collection->frameForItem(IndexPath::forItem(0, kTitleBarSection));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->size, (platform::ui::Size{width, 150}));
    auto& layout = collection->collectionViewLayout();
    EXPECT_EQ(screen->insetForSection(*collection, layout, kTitleBarSection),
              platform::ui::EdgeInsets{});
    const platform::ui::EdgeInsets rowInsets =
        c.twoColumns ? platform::ui::EdgeInsets{} : platform::ui::EdgeInsets{0, 20, 0, 20};
    EXPECT_EQ(screen->insetForSection(*collection, layout, kPackageSection), rowInsets);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const auto frame = collection->frameForItem(IndexPath::forItem(i, kPackageSection));
      ASSERT_TRUE(frame);
      auto row = rowAt(screen, i);
      ASSERT_TRUE(row && row->leftConstrain() && row->rightConstrain());
      if (c.twoColumns) {
        EXPECT_EQ(frame->size, (platform::ui::Size{width / 2, 90}));
        EXPECT_DOUBLE_EQ(row->leftConstrain()->constant(), i % 2 == 0 ? 20 : 0);
        EXPECT_DOUBLE_EQ(row->rightConstrain()->constant(), i % 2 == 0 ? 0 : 20);
      } else {
        EXPECT_EQ(frame->size, (platform::ui::Size{width, 65}));
        EXPECT_DOUBLE_EQ(row->leftConstrain()->constant(), 0);
        EXPECT_DOUBLE_EQ(row->rightConstrain()->constant(), 0);
      }
    }
    // Each case closes its screen before the next one presents.
    screen->delegateCloseButton();
    settle();
  }
}

// Unlike the table test, the rotation here happens while the screen is open. It must redo both the
// item sizes and the cells' side constraints.
TEST_F(PackageScreenTest, ARotationLaysTheRowsOutAgain) {
  driver_->rotate(InterfaceOrientation::Portrait);
  auto screen = openScreen();
  ASSERT_TRUE(screen);
  auto second = rowAt(screen, 1);
  ASSERT_TRUE(second);
  EXPECT_DOUBLE_EQ(second->rightConstrain()->constant(), 0);
  driver_->rotate(InterfaceOrientation::LandscapeLeft);
  EXPECT_EQ(screen->currentRotation(), InterfaceOrientation::LandscapeLeft);
  // The row is looked up again after the rotation, so the check reads whatever cell now shows item
  // 1.
  second = rowAt(screen, 1);
  ASSERT_TRUE(second);
  EXPECT_DOUBLE_EQ(second->rightConstrain()->constant(), 20);
  const auto frame = screen->collectionView()->frameForItem(IndexPath::forItem(1, kPackageSection));
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->size,
            (platform::ui::Size{platform::ui::Screen::main().bounds().width() / 2, 90}));
}

// Both rows share the currency URL, so one answerPictures call answers them both. A failed load
// leaves no image at all.
TEST_F(PackageScreenTest, EveryRowLoadsTheCurrencyPictureWithoutWaitingForIt) {
  for (const bool loads : {true, false}) {
    SCOPED_TRACE(loads ? "loads" : "fails");
    auto screen = openScreen();
    ASSERT_TRUE(screen);
    auto first = rowAt(screen, 0);
    auto second = rowAt(screen, 1);
    ASSERT_TRUE(first && second);
    // The rows are on screen with their texts while the picture is still on its way.
    EXPECT_GE(images_->pendingCount(kCurrencyUrl), 1u);
    EXPECT_EQ(first->labelGold()->text(), kGold.exchange);
    // answerPictures answers every waiting request for the URL, since a row may have asked more
    // than once.
    answerPictures(kCurrencyUrl, loads);
    for (const auto& row : {first, second}) {
      const auto image = row->cellImageView()->image();
      if (loads) {
        ASSERT_TRUE(image);
        EXPECT_EQ(image->url(), kCurrencyUrl);
      } else {
        EXPECT_FALSE(image);
      }
    }
    screen->delegateCloseButton();
    settle();
  }
}

TEST_F(PackageScreenTest, ARowTapBuysItsPackageAndOtherTapsBuyNothing) {
  struct Case {
    const char* name;
    IndexPath tapped;
    bool shrinkCatalogue;
    std::vector<std::string> bought;
  };
  // The third case shrinks the catalogue to kGold after the rows are shown, so row 2 no longer has
  // a package behind it.
  const Case cases[] = {
      {"second row", IndexPath::forItem(1, kPackageSection), false, {kGems.id}},
      {"title bar", IndexPath::forItem(0, kTitleBarSection), false, {}},
      {"row the catalogue lost", IndexPath::forItem(2, kPackageSection), true, {}},
  };
  // The store is given all three in-app products once. Only what the screen chooses to buy changes
  // between cases.
  loadProducts({kGold.id, kGems.id, kRuby.id});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The catalogue is restored on each pass because the third case shrinks it.
    setCatalogue({kGold, kCard, kGems, kRuby});
    const std::size_t before = store_->addedPayments().size();
    auto screen = openScreen();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(driver_->cellAt(screen->collectionView(), c.tapped));
    if (c.shrinkCatalogue) {
      setCatalogue({kGold});
      // didSelectItem is called directly: the collection view still shows three rows while the
      // catalogue holds one.
      screen->didSelectItem(*screen->collectionView(), c.tapped);
    } else {
      const auto picked = driver_->select(screen->collectionView(), c.tapped);
      ASSERT_TRUE(picked) << picked;
    }
    driver_->runUntilIdle();
    std::vector<std::string> bought = boughtProducts();
    // addedPayments keeps payments from earlier passes, so the first `before` entries are dropped.
    // Only this case's purchases are left.
    bought.erase(bought.begin(), bought.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(bought, c.bought);
    screen->delegateCloseButton();
    settle();
  }
}

// Back at the navigation root and close in any position post Event_ATCloseVC once and dismiss the
// presented navigation controller. Back on a pushed screen only pops it and posts nothing.
TEST_F(PackageScreenTest, BackClosesAtTheRootAndGoesBackOtherwiseCloseAlwaysCloses) {
  enum class Way { TitleBack, TitleClose, OnBtnClose, OnBtnBack };
  struct Case {
    const char* name;
    bool pushed;
    Way way;
    bool closes;
  };
  const Case cases[] = {
      {"back at the root", false, Way::TitleBack, true},
      {"back when pushed", true, Way::TitleBack, false},
      {"bar close when pushed", true, Way::TitleClose, true},
      {"scene close", false, Way::OnBtnClose, true},
      {"scene back when pushed", true, Way::OnBtnBack, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = openScreen(c.pushed);
    ASSERT_TRUE(screen);
    auto navigation = screen->navigationController();
    const std::size_t postsBefore = closePosts();
    switch (c.way) {
      case Way::TitleBack:
        tap(titleBar(screen)->backButton());
        break;
      case Way::TitleClose:
        tap(titleBar(screen)->closeButton());
        break;
      case Way::OnBtnClose:
        // The screen's action handlers are called with a null sender, as no button is passed.
        screen->onBtnClose(nullptr);
        break;
      case Way::OnBtnBack:
        screen->onBtnBack(nullptr);
        break;
    }
    settle();
    EXPECT_EQ(closePosts(), postsBefore + (c.closes ? 1 : 0));
    if (c.closes) {
      EXPECT_EQ(root_vc_->presentedViewController(), nullptr) << driver_->dump();
    } else {
      ASSERT_TRUE(navigation);
      // After the pop, only the blank root controller pushed under the screen remains.
      EXPECT_EQ(navigation->viewControllers().size(), 1u);
      EXPECT_NE(driver_->topController(), screen);
      // The presented navigation controller is dismissed by hand, so the next case starts from a
      // bare root.
      root_vc_->dismissViewController(false);
      settle();
    }
  }
}

TEST_F(PackageScreenTest, TheFooterShowsOnlyWhereTheServerHidesTheTradeEntries) {
  // The flag lives in the SDKConfig singleton and is set on each pass before the screen opens.
  for (const bool hiddenTrades : {false, true}) {
    SCOPED_TRACE(hiddenTrades);
    SDKConfig::getInstance()->setIsHiddenTradeButton(hiddenTrades);
    auto screen = openScreen();
    ASSERT_TRUE(screen);
    // The labels are wrapped as View pointers so the initializer list has a single element type.
    for (const auto& view :
         {screen->viewFooter(), std::shared_ptr<platform::ui::View>(screen->labelHotline()),
          std::shared_ptr<platform::ui::View>(screen->labelCopyright())}) {
      ASSERT_TRUE(view);
      EXPECT_EQ(view->isHidden(), !hiddenTrades) << view->name();
    }
    screen->delegateCloseButton();
    settle();
  }
}

// Only weak pointers outlive the inner scope. Once the close is tapped and settle() runs, nothing
// else may hold the screen or its title bar cell.
TEST_F(PackageScreenTest, AClosedScreenIsReleasedWithItsRows) {
  std::weak_ptr<VCPaymentInApp> gone;
  std::weak_ptr<TopHeaderCollectionViewCell> goneBar;
  {
    auto screen = openScreen();
    ASSERT_TRUE(screen);
    gone = screen;
    goneBar = titleBar(screen);
    ASSERT_FALSE(goneBar.expired());
    // The strong pointers die at the closing brace. The settle() after it lets the dismissal
    // finish before the expiry checks.
    tap(titleBar(screen)->closeButton());
  }
  settle();
  EXPECT_TRUE(gone.expired());
  EXPECT_TRUE(goneBar.expired());
}

}  // namespace
}  // namespace orvek::testing
