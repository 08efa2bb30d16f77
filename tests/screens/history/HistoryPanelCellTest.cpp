/*
 * Tests the trade-history tab as the main panel hosts it. The panel scene's content collection is
 * taken from the storyboard, detached and given a one-item data source, PanelContent, which
 * dequeues the tab's prototype and fills it. Filling sends a "trans" request to the recording
 * server. Tests script the reply, wait until the kit has handled it, then read the tab's inner
 * list item by item: a title row, one record per trade and a pager last. Pager taps, refills,
 * failed replies and a tab released while its request is in flight are checked against the pages
 * asked for and the items shown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Utility/XUtility.h"
#include "View/Screen/CellButtonTransactionCollectionViewCell.h"
#include "View/Screen/CellDetailTransactionCollectionViewCell.h"
#include "View/Screen/CellMenuCollectionViewCell.h"
#include "View/Screen/MainViewController.h"
#include "View/Screen/TradeHistoryCollectionViewCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "screens/history/HistoryFixture.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::List;
using platform::Value;
using platform::ui::CollectionView;
using platform::ui::CollectionViewCell;
using platform::ui::IndexPath;

// Each tab item is 375 wide and 560 tall, which fits inside the 600-high panel, so the whole tab
// is on screen.
constexpr double kPanelWidth = 375;
constexpr double kTabHeight = 560;

// The main panel's content area as far as the trade tab needs it: a collection with one item,
// the tab's cell from the panel scene's prototype, filled as the panel fills it.
class PanelContent : public platform::ui::CollectionViewDataSource {
 public:
  int numberOfItems(CollectionView& /*collectionView*/, int /*section*/) override { return 1; }
  std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& collectionView,
                                                  const IndexPath& indexPath) override {
    // A null cast, from a missing prototype or another class, is returned as is, and fill() then
    // reports it.
    auto cell = std::dynamic_pointer_cast<TradeHistoryCollectionViewCell>(
        collectionView.dequeueReusableCell(TradeHistoryCollectionViewCell::kReuseIdentifier,
                                           indexPath));
    if (cell) {
      // The prototype's list keeps the width of the panel's content area on the phone; here it
      // spans the whole item, as wide as the items the tab is given, so that each is in reach.
      if (auto list = cell->collectionView()) {
        list->setFrame(platform::ui::Rect(0, 0, kPanelWidth, kTabHeight));
      }
      // Filling is what starts the tab's "trans" request for page "0", so every reload sends one
      // more request.
      cell->setDataForCell(kPanelWidth);
    }
    return cell;
  }
};

class HistoryPanelCellTest : public HistoryFixture {
 protected:
  void SetUp() override {
    HistoryFixture::SetUp();
    // The application's own placeholder picture.
    std::ofstream(root_ / "bundle" / "placeholder.png") << "png";
    // The panel scene's content area, with the prototypes the storyboard gives it, but filled
    // here with the trade tab alone; the scene's view is never loaded.
    scene_ = std::dynamic_pointer_cast<MainViewController>(
        XUtility::getInstance()->getViewController("MainViewController"));
    ASSERT_TRUE(scene_) << ::testing::PrintToString(log_->lines());
    panel_ = scene_->contentCollectionView();
    ASSERT_TRUE(panel_) << "the panel scene has no content collection";
    // Detached from the scene and with no delegate, the panel runs only this data source and none
    // of the scene's own callbacks.
    panel_->removeFromSuperview();
    panel_->setFrame(platform::ui::Rect(0, 0, kPanelWidth, 600));
    panel_->setDelegate({});
    // One item as wide as the panel, so the tab gets the full 375 points the item sizes below
    // expect.
    panel_->collectionViewLayout().setItemSize({kPanelWidth, kTabHeight});
    content_ = std::make_shared<PanelContent>();
    panel_->setDataSource(content_);
    root_vc_->view()->addSubview(panel_);
  }

  void TearDown() override {
    panel_.reset();
    scene_.reset();
    content_.reset();
    HistoryFixture::TearDown();
  }

  // The panel fills its trade item (again).
  std::shared_ptr<TradeHistoryCollectionViewCell> fill() {
    // Reloading makes the panel call cellForItem again, so a second fill refills the tab and asks
    // for page "0" again.
    panel_->reloadData();
    auto cell = driver_->cellAt<TradeHistoryCollectionViewCell>(panel_, IndexPath::forItem(0, 0));
    EXPECT_TRUE(cell) << driver_->dump();
    return cell;
  }

  // The tab's items as a player reads them, with each item's size.
  std::vector<std::string> items(const std::shared_ptr<TradeHistoryCollectionViewCell>& tab) {
    std::vector<std::string> lines;
    auto list = tab->collectionView();
    // Layout first, so the list has its item count and frames before cells are fetched.
    list->layoutIfNeeded();
    const int count = list->numberOfItems(0);
    for (int item = 0; item < count; ++item) {
      const IndexPath path = IndexPath::forItem(item, 0);
      auto cell = driver_->cellAt(list, path);
      const auto frame = list->frameForItem(path);
      std::string size = std::to_string(static_cast<int>(frame->width())) + "x" +
                         std::to_string(static_cast<int>(frame->height()));
      // Every item, of whatever kind, must be clear so that the panel's background shows through.
      EXPECT_EQ(cell->backgroundColor(), platform::ui::Color::clear());
      EXPECT_EQ(cell->contentView()->backgroundColor(), platform::ui::Color::clear());
      if (std::dynamic_pointer_cast<CellMenuCollectionViewCell>(cell)) {
        lines.push_back("titles " + size);
      } else if (auto record =
                     std::dynamic_pointer_cast<CellDetailTransactionCollectionViewCell>(cell)) {
        const auto& r = record->row();
        auto text = [](const std::shared_ptr<platform::ui::View>& view) {
          auto label = std::dynamic_pointer_cast<platform::ui::Label>(view);
          return label ? label->text() : std::string("<no label>");
        };
        // For example, the record {"T1", "2026-12-01 10:20:30", CARD, 50000} reads "T1|2026-12-01
        // 10:20|CARD|50000đ 375x49": the time is cut at the minutes and a CARD amount takes a "đ"
        // suffix, while IAP 2 reads "$2".
        lines.push_back(text(r.labelTransition()) + "|" + text(r.labelDate()) + "|" +
                        r.labelTradeFrom()->text() + "|" + r.labelTradeValue()->text() + " " +
                        size);
      } else if (auto pager =
                     std::dynamic_pointer_cast<CellButtonTransactionCollectionViewCell>(cell)) {
        // The tab itself is the pager's delegate, so pager taps go to the tab, which asks the
        // server.
        EXPECT_EQ(pager->delegate().get(), static_cast<TradePagerDelegate*>(tab.get()));
        lines.push_back("pager " + std::to_string(pager->pager().totalPage()) + "/" +
                        std::to_string(pager->pager().currentPage()) + " " + size);
      } else {
        lines.push_back("<unexpected cell>");
      }
    }
    return lines;
  }

  // The pager is always the list's last item, after the title row and the records.
  std::shared_ptr<CellButtonTransactionCollectionViewCell> pager(
      const std::shared_ptr<TradeHistoryCollectionViewCell>& tab) {
    auto list = tab->collectionView();
    return driver_->cellAt<CellButtonTransactionCollectionViewCell>(
        list, IndexPath::forItem(list->numberOfItems(0) - 1, 0));
  }

  std::shared_ptr<MainViewController> scene_;
  std::shared_ptr<CollectionView> panel_;
  std::shared_ptr<PanelContent> content_;
};

TEST_F(HistoryPanelCellTest, ShowsThePageAsItemsAcrossTheWidthWithZeroInsets) {
  // The third record is an empty dictionary and shows as empty fields. The reply's curPage 4
  // appears as the pager's currentPage 5, since the pager counts from one while the server counts
  // from zero.
  answerTrades(page(List{trade("T1", "2026-12-01 10:20:30", "CARD", 50000, "http://icons/a.png"),
                         trade("T2", "2026-12-01", "IAP", 2, ""), Dictionary{}},
                    12, 4));
  auto tab = fill();
  ASSERT_TRUE(tab);
  waitForTrades(1);
  EXPECT_EQ(pagesAsked(), std::vector<std::string>{"0"});
  EXPECT_EQ(tab->width(), kPanelWidth);
  auto list = tab->collectionView();
  EXPECT_EQ(list->dataSource().get(),
            static_cast<platform::ui::CollectionViewDataSource*>(tab.get()));
  EXPECT_EQ(list->backgroundColor(), platform::ui::Color::clear());
  EXPECT_EQ(items(tab), (std::vector<std::string>{
                            "titles 375x30", "T1|2026-12-01 10:20|CARD|50000đ 375x49",
                            "T2|2026-12-01|IAP|$2 375x49", "||| 375x49", "pager 12/5 375x49"}));
  // The title row starts at the list's corner, so the list has no inset.
  EXPECT_EQ(list->frameForItem(IndexPath::forItem(0, 0))->origin, (platform::ui::Point{0, 0}));
}

TEST_F(HistoryPanelCellTest, ARecordShowsThePlaceholderUntilItsIconArrives) {
  answerTrades(
      page(List{trade("T1", "t", "CARD", 1, "http://icons/a.png"), trade("T2", "t", "CARD", 2, "")},
           1, 0));
  auto tab = fill();
  ASSERT_TRUE(tab);
  waitForTrades(1);
  auto list = tab->collectionView();
  auto loading =
      driver_->cellAt<CellDetailTransactionCollectionViewCell>(list, IndexPath::forItem(1, 0));
  auto without =
      driver_->cellAt<CellDetailTransactionCollectionViewCell>(list, IndexPath::forItem(2, 0));
  ASSERT_TRUE(loading && without);
  // Index 0 is the title row, so the two records are items 1 and 2; the one with a URL and the one
  // without both start on the placeholder.
  ASSERT_TRUE(loading->row().imageIcon()->image());
  EXPECT_EQ(loading->row().imageIcon()->image()->name(), "placeholder.png");
  ASSERT_TRUE(without->row().imageIcon()->image());
  EXPECT_EQ(without->row().imageIcon()->image()->name(), "placeholder.png");
  // Only when the image loader completes that URL does the first record's icon change.
  ASSERT_TRUE(images_->succeed("http://icons/a.png"));
  EXPECT_NE(loading->row().imageIcon()->image()->name(), "placeholder.png");
}

TEST_F(HistoryPanelCellTest, PagerTapsAskForZeroBasedPages) {
  answerTrades(page(List{trade("T1", "t", "CARD", 1, "")}, 7, 0));
  auto tab = fill();
  ASSERT_TRUE(tab);
  waitForTrades(1);

  answerTrades(page(List{trade("T2", "t", "CARD", 2, ""), trade("T3", "t", "CARD", 3, "")}, 7, 1));
  // From curPage 0 of 7, "next" asks for page "1"; the reply's curPage 1 then shows as "pager
  // 7/2".
  tap(pager(tab)->pager().buttonNext());
  EXPECT_EQ(tab->collectionView()->numberOfItems(0), 3) << "the items stay until the reply";
  waitForTrades(2);
  EXPECT_EQ(items(tab), (std::vector<std::string>{"titles 375x30", "T2|t|CARD|2đ 375x49",
                                                  "T3|t|CARD|3đ 375x49", "pager 7/2 375x49"}));
  // To-end asks for page "6", the last of 7 counted from zero, and to-first asks for "0".
  tap(pager(tab)->pager().buttonNextToEnd());
  waitForTrades(3);
  tap(pager(tab)->pager().buttonBackToFirst());
  waitForTrades(4);
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"0", "1", "6", "0"}));
}

TEST_F(HistoryPanelCellTest, EachFillStartsAgainAtTheFirstPageKeepingTheLastReplyMeanwhile) {
  answerTrades(page(List{trade("T1", "t", "CARD", 1, "")}, 7, 3));
  auto tab = fill();
  ASSERT_TRUE(tab);
  waitForTrades(1);
  answerNothing();
  // Refilling clears the current page's records at once but keeps the previous reply (curPage 3)
  // until a new one is handled. Here the new one fails, and the request is again for page "0".
  tab->setDataForCell(kPanelWidth);
  EXPECT_TRUE(tab->currentPageData().empty());
  EXPECT_EQ(tab->result().at("curPage"), Value(3)) << "the panel keeps the last reply";
  waitForTrades(2);
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"0", "0"}));
}

TEST_F(HistoryPanelCellTest, AnEmptyOrFailedPageHasNoItems) {
  struct Case {
    const char* name;
    std::optional<Value> reply;
  };
  const Case cases[] = {
      {"empty trans", Value(page(List{}, 3, 0))},
      {"status 0", Value(Dictionary{{"status", 0}, {"msg", "Lỗi"}})},
      {"status -1", Value(Dictionary{{"status", -1}})},
      {"no reply", std::nullopt},
  };
  // Each case refills the same tab, so each one adds exactly one more handled "trans" reply to
  // wait for.
  std::size_t handled = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.reply) {
      answerTrades(*c.reply);
    } else {
      answerNothing();
    }
    auto tab = fill();
    ASSERT_TRUE(tab);
    waitForTrades(++handled);
    EXPECT_EQ(tab->collectionView()->numberOfItems(0), 0);
    // None of these replies, failures included, may bring up a toast.
    EXPECT_TRUE(driver_->recentToasts().empty());
  }
}

TEST_F(HistoryPanelCellTest, AReplyAfterThePanelWentGoesNowhere) {
  answerTrades(page(List{trade("T1", "t", "CARD", 1, "")}, 1, 0));
  std::weak_ptr<TradeHistoryCollectionViewCell> gone;
  {
    auto tab = fill();
    ASSERT_TRUE(tab);
    gone = tab;
  }
  // The panel is dropped before the reply is handled. The tab must already be gone, so the request
  // in flight does not keep it alive and its late reply reaches no tab.
  panel_->removeFromSuperview();
  panel_.reset();
  waitForTrades(1);
  EXPECT_TRUE(gone.expired());
}

}  // namespace
}  // namespace orvek::testing
