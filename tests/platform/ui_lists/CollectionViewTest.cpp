/*
 * Tests CollectionView through one Panel that serves as data source and flow-layout delegate for
 * two collections, a tab strip and a content area, and tells them apart by address. The fixture
 * builds a 400x300 root holding both views, attaches the panel to each and runs one layout pass,
 * so every test starts with visible cells. The tests then read frames, selections and the panel's
 * counters and event list. That state covers tab selection switching the content page, sizes taken
 * at layout time, cell reuse across reloads, refused taps, scrolling and a data source that has
 * been freed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CollectionView.h"
#include "platform/ui/TouchDispatcher.h"
#include "tests/platform/ui_lists/ListFixtures.h"

namespace platform::ui {
namespace {

using testing::NoteCollectionCell;

// One object serving two collections, as a panel serves its tab strip and its content area:
// the strip lists the tabs, one per line; the content area shows one page as large as the panel.
class Panel : public CollectionViewDataSource, public CollectionViewDelegateFlowLayout {
 public:
  Panel() {
    // Both factories are handed `made`, which the tests read as the number of cells built in
    // either collection.
    strip->registerCell("Tab", testing::nibFactory<NoteCollectionCell>(made));
    content->registerCell("Page", testing::nibFactory<NoteCollectionCell>(made));
  }

  // The views don't keep the panel alive; once the test drops its pointer, the panel is freed.
  void attach(const std::shared_ptr<Panel>& self) {
    for (const auto& view : {strip, content}) {
      view->setDataSource(self);
      view->setDelegate(self);
    }
  }

  int numberOfItems(CollectionView& view, int) override {
    return isStrip(view) ? static_cast<int>(tabs.size()) : 1;
  }
  std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& view,
                                                  const IndexPath& path) override {
    auto cell = std::static_pointer_cast<NoteCollectionCell>(
        view.dequeueReusableCell(isStrip(view) ? "Tab" : "Page", path));
    // The range check means a strip item past the current tab count keeps whatever text it already
    // showed.
    if (isStrip(view) && path.item() < static_cast<int>(tabs.size())) {
      cell->shown = tabs[static_cast<std::size_t>(path.item())];
    } else if (!isStrip(view)) {
      cell->shown = "page " + std::to_string(page);
    }
    return cell;
  }
  // Sizes come from the current frames, every time they are asked.
  std::optional<Size> sizeForItem(CollectionView& view, CollectionViewFlowLayout&,
                                  const IndexPath&) override {
    ++sizeAsks;
    if (isStrip(view)) {
      // With the strip at 80x240, each tab is 80 wide and 240/8 = 30 high.
      return Size{strip->frame().width(), strip->frame().height() / 8};
    }
    // At the start, 400*2.65/4 = 265 by 300, which is exactly the content frame, so there is one
    // page per view.
    return Size{root->frame().width() * 2.65 / 4, root->frame().height()};
  }
  std::optional<EdgeInsets> insetForSection(CollectionView& view, CollectionViewFlowLayout&,
                                            int) override {
    return isStrip(view) ? stripInsets : EdgeInsets{};
  }
  std::optional<double> minimumLineSpacing(CollectionView&, CollectionViewFlowLayout&,
                                           int) override {
    return 0;
  }
  bool shouldSelectItem(CollectionView& view, const IndexPath& path) override {
    // `lockedTab` starts at -1, which matches no item, so every tab can be picked. Content items
    // are always selectable.
    return !isStrip(view) || path.item() != lockedTab;
  }
  void didSelectItem(CollectionView& view, const IndexPath& path) override {
    events.push_back(std::string(isStrip(view) ? "strip " : "content ") + path.describe());
    if (isStrip(view)) {
      // Picking a tab changes the page and reloads the content, so the content's single cell shows
      // the new page.
      page = path.item();
      content->reloadData();
    } else {
      // The content drops its selection at once, so it never holds one.
      view.deselectItem(path, false);
    }
  }

  // The check compares addresses, so it doesn't depend on the views' names or frames.
  bool isStrip(const CollectionView& view) const { return &view == strip.get(); }

  std::shared_ptr<View> root = std::make_shared<View>(Rect(0, 0, 400, 300));
  std::shared_ptr<CollectionView> strip = std::make_shared<CollectionView>(Rect(0, 0, 80, 240));
  std::shared_ptr<CollectionView> content = std::make_shared<CollectionView>(Rect(80, 0, 265, 300));
  std::vector<std::string> tabs{"INFO", "PAY", "MSG", "HELP"};
  EdgeInsets stripInsets;
  int lockedTab = -1;
  int page = 0;
  int made = 0;
  int sizeAsks = 0;
  std::vector<std::string> events;
};

class CollectionViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    panel->attach(panel);
    panel->root->addSubview(panel->strip);
    panel->root->addSubview(panel->content);
    // This first pass fills the visible cells; `tab()` finds nothing before it.
    panel->root->layoutIfNeeded();
  }
  // Returns only a cell that is currently laid out, and nullptr otherwise.
  std::shared_ptr<NoteCollectionCell> tab(int item) const {
    return std::static_pointer_cast<NoteCollectionCell>(panel->strip->cellForItem({0, item}));
  }

  std::shared_ptr<Panel> panel = std::make_shared<Panel>();
};

TEST_F(CollectionViewTest, OneDelegateAnswersEachCollectionForItself) {
  auto& strip = *panel->strip;
  auto& content = *panel->content;
  EXPECT_EQ(strip.numberOfItems(0), 4);
  EXPECT_EQ(content.numberOfItems(0), 1);
  EXPECT_EQ(strip.indexPathsForVisibleItems().size(), 4u);
  // Item 2 sits at y = 2*30 = 60, since the insets and line spacing are zero.
  EXPECT_EQ(tab(2)->frame(), Rect(0, 60, 80, 30));
  EXPECT_EQ(tab(2)->shown, "MSG");
  ASSERT_NE(content.cellForItem({0, 0}), nullptr);
  EXPECT_EQ(content.cellForItem({0, 0})->frame(), Rect(0, 0, 265, 300));

  strip.tapItem({0, 2});
  // The strip tap reloaded the content, so this lays the content's cell out again before it is
  // tapped.
  content.layoutIfNeeded();
  content.tapItem({0, 0});
  EXPECT_EQ(panel->events, (std::vector<std::string>{"strip [0, 2]", "content [0, 0]"}));
  EXPECT_EQ(std::static_pointer_cast<NoteCollectionCell>(content.cellForItem({0, 0}))->shown,
            "page 2");
  EXPECT_EQ(strip.indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 2}}));
  EXPECT_TRUE(tab(2)->isSelected());
  EXPECT_TRUE(content.indexPathsForSelectedItems().empty());
}

TEST_F(CollectionViewTest, SizesAndInsetsAreTakenAtLayoutTime) {
  // The panel grows: nothing changes until the next layout pass, which asks again.
  panel->root->setFrame(Rect(0, 0, 800, 600));
  panel->strip->setFrame(Rect(0, 0, 160, 480));
  panel->content->setFrame(Rect(160, 0, 530, 600));
  panel->stripInsets = {10, 0, 0, 0};
  // The old 80x30 frame stays until a layout pass runs.
  EXPECT_EQ(tab(0)->frame(), Rect(0, 0, 80, 30));
  panel->root->layoutIfNeeded();
  // New sizes are 160 by 480/8 = 60. The top inset of 10 moves tab 0 down, and tab 3 lands at
  // 10+3*60 = 190.
  EXPECT_EQ(tab(0)->frame(), Rect(0, 10, 160, 60));
  EXPECT_EQ(tab(3)->frame(), Rect(0, 190, 160, 60));
  // The content item is 800*2.65/4 = 530 by 600.
  EXPECT_EQ(panel->content->cellForItem({0, 0})->frame(), Rect(0, 0, 530, 600));
  // The height is the inset of 10 plus 4*60, which gives 250.
  EXPECT_EQ(panel->strip->contentSize(), (Size{160, 250}));

  // A delegate's answer changing alone takes effect after setNeedsLayout.
  panel->stripInsets = {};
  // Only the delegate's answer changed, so nothing else marks the strip for layout.
  panel->strip->setNeedsLayout();
  panel->strip->layoutIfNeeded();
  EXPECT_EQ(tab(0)->frame(), Rect(0, 0, 160, 60));
}

TEST_F(CollectionViewTest, ReloadReusesEachItemsCellWithItsOldStateAndWakesItOnce) {
  std::vector<std::shared_ptr<NoteCollectionCell>> before;
  for (int item = 0; item < 4; ++item) {
    before.push_back(tab(item));
  }
  const int made = panel->made;
  panel->tabs = {"A", "B", "C", "D"};
  panel->strip->reloadData();
  panel->strip->layoutIfNeeded();
  // The reload built no new cells.
  EXPECT_EQ(panel->made, made);
  for (int item = 0; item < 4; ++item) {
    EXPECT_EQ(tab(item), before[static_cast<std::size_t>(item)]) << item;
    // Each cell was woken once when it was made and reused once by the reload.
    EXPECT_EQ(tab(item)->awakes, 1);
    EXPECT_EQ(tab(item)->reuses, 1);
  }
  EXPECT_EQ(tab(1)->shown, "B");

  // The list shrinks: the items that went keep their cells in the pool, and the collection
  // never asks past the new count.
  panel->tabs = {"X"};
  panel->strip->reloadData();
  panel->strip->layoutIfNeeded();
  EXPECT_EQ(panel->strip->visibleCells().size(), 1u);
  EXPECT_EQ(panel->strip->cellForItem({0, 1}), nullptr);
  // The three cells no longer shown go back to the "Tab" pool.
  EXPECT_EQ(panel->strip->queuedCellCount("Tab"), 3u);
  // Tapping or scrolling to item 3, which is past the new count of 1, does nothing and leaves the
  // offset at zero.
  panel->strip->tapItem({0, 3});
  panel->strip->scrollToItem({0, 3}, CollectionView::ScrollPosition::Top, false);
  EXPECT_TRUE(panel->events.empty());
  EXPECT_EQ(panel->strip->contentOffset(), (Point{0, 0}));
}

TEST_F(CollectionViewTest, ShouldSelectCanRefuseATap) {
  panel->lockedTab = 1;
  panel->strip->tapItem({0, 1});
  EXPECT_TRUE(panel->events.empty());
  EXPECT_TRUE(panel->strip->indexPathsForSelectedItems().empty());
  // In code the delegate is not consulted, and hears nothing.
  panel->strip->selectItem({0, 1}, false);
  EXPECT_TRUE(tab(1)->isSelected());
  EXPECT_TRUE(panel->events.empty());
}

TEST_F(CollectionViewTest, AFingerTapSelectsTheItemUnderIt) {
  TouchDispatcher finger(panel->root);
  // The point y = 3*30+15 = 105 is the middle of tab 3. The strip sits at the root's origin, so
  // root and strip coordinates agree.
  ASSERT_NE(finger.tap({40, 3 * 30 + 15}), nullptr);
  EXPECT_EQ(panel->events, (std::vector<std::string>{"strip [0, 3]"}));
}

TEST_F(CollectionViewTest, ScrollingAStripLongerThanItsFrame) {
  panel->tabs.clear();
  for (int i = 0; i < 12; ++i) {
    panel->tabs.push_back("tab" + std::to_string(i));
  }
  panel->strip->reloadData();
  panel->strip->layoutIfNeeded();
  // With 12 tabs, 240/30 = 8 fit, so items 0 to 7 are visible.
  EXPECT_EQ(panel->strip->indexPathsForVisibleItems().back(), (IndexPath{0, 7}));
  panel->strip->scrollToItem({0, 11}, CollectionView::ScrollPosition::Bottom, false);
  panel->strip->layoutIfNeeded();
  // The bottom of tab 11 is at 12*30 = 360, and 360-240 = 120.
  EXPECT_EQ(panel->strip->contentOffset(), (Point{0, 120}));
  // 120/30 = 4, so item 4 is the first visible item.
  EXPECT_EQ(panel->strip->indexPathsForVisibleItems().front(), (IndexPath{0, 4}));
  EXPECT_EQ(tab(11)->shown, "tab11");
  // Scrolling reused the pooled cells, so the count stays at the first eight plus the one page.
  EXPECT_EQ(panel->made, 8 + 1) << "the strip made a cell per visible tab, the content one";
}

TEST_F(CollectionViewTest, ADataSourceThatIsGoneIsAskedNothing) {
  auto strip = panel->strip;
  std::weak_ptr<Panel> gone = panel;
  panel.reset();
  ASSERT_TRUE(gone.expired());
  strip->reloadData();
  strip->layoutIfNeeded();
  strip->tapItem({0, 0});
  // With no data source, the strip reports no sections and lays out no cells.
  EXPECT_EQ(strip->numberOfSections(), 0);
  EXPECT_TRUE(strip->visibleCells().empty());
}

TEST_F(CollectionViewTest, DequeueOfAnUnregisteredIdentifierNamesIt) {
  testing::LogCapture log;
  // Dequeue returns nullptr and logs the missing identifier along with the item path.
  EXPECT_EQ(panel->strip->dequeueReusableCell("TagsCollectionViewCell", {0, 1}), nullptr);
  EXPECT_TRUE(
      log.contains("CollectionView: unable to dequeue a cell with identifier "
                   "\"TagsCollectionViewCell\" for item [0, 1]"))
      << ::testing::PrintToString(log.lines);
}

TEST_F(CollectionViewTest, LayoutPropertiesFromTheStoryboard) {
  auto& view = *panel->content;
  EXPECT_TRUE(view.setProperty("scrollDirection", Value("horizontal")));
  EXPECT_TRUE(view.setProperty("itemSize", Value(List{Value(30), Value(40.5)})));
  EXPECT_TRUE(
      view.setProperty("sectionInset", Value(List{Value(1), Value(2), Value(3), Value(4)})));
  EXPECT_TRUE(view.setProperty("minimumLineSpacing", Value(0)));
  EXPECT_TRUE(view.setProperty("minimumInteritemSpacing", Value(2.5)));
  EXPECT_TRUE(view.setProperty("pagingEnabled", Value(true)));
  // A one-element size and an unknown direction are refused. The valid values set earlier stay, as
  // the reads below show.
  EXPECT_FALSE(view.setProperty("itemSize", Value(List{Value(30)})));
  EXPECT_FALSE(view.setProperty("scrollDirection", Value("diagonal")));
  const auto& layout = view.collectionViewLayout();
  EXPECT_EQ(layout.scrollDirection(), CollectionViewFlowLayout::ScrollDirection::Horizontal);
  EXPECT_EQ(layout.itemSize(), (Size{30, 40.5}));
  EXPECT_EQ(layout.sectionInset(), (EdgeInsets{1, 2, 3, 4}));
  EXPECT_EQ(layout.minimumLineSpacing(), 0);
  EXPECT_EQ(layout.minimumInteritemSpacing(), 2.5);
  EXPECT_TRUE(view.isPagingEnabled());
}

}  // namespace
}  // namespace platform::ui
