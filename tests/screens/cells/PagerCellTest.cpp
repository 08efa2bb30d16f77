#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "View/Screen/CellButtonHistoryTrade.h"
#include "View/Screen/CellButtonTransactionCollectionViewCell.h"
#include "View/Screen/TradePager.h"
#include "View/Screen/TradePagerDelegate.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Color.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "screens/cells/CellFixture.h"

namespace orvek::testing {
namespace {

using platform::ui::Button;
using platform::ui::Color;

// The list that owns a pager row, as the row sees it: every call, in order.
class RecordingPagerListener : public TradePagerDelegate {
 public:
  void backClick(std::int32_t page) override { record("backClick", page); }
  void backToFirst() override { calls.push_back("backToFirst"); }
  void button1Click(std::int32_t page) override { record("button1Click", page); }
  void button2Click(std::int32_t page) override { record("button2Click", page); }
  void button3Click(std::int32_t page) override { record("button3Click", page); }
  void button4Click(std::int32_t page) override { record("button4Click", page); }
  void nextClick(std::int32_t page) override { record("nextClick", page); }
  void nextToEnd() override { calls.push_back("nextToEnd"); }

  std::vector<std::string> calls;

 private:
  void record(const char* method, std::int32_t page) {
    calls.push_back(std::string(method) + ":" + std::to_string(page));
  }
};

// The full-screen history's row: the prototype of the kit's storyboard scene.
struct TableRow {
  using Cell = CellButtonHistoryTrade;
  static std::shared_ptr<Cell> make() {
    auto bundle = platform::Bundle::withIdentifier("com.kestova.orvek");
    auto storyboard = platform::ui::Storyboard::named("Screen", bundle);
    EXPECT_TRUE(storyboard) << storyboard.error();
    if (!storyboard) {
      return nullptr;
    }
    auto screen = storyboard->instantiateViewController("VCHistoryTrade");
    EXPECT_TRUE(screen) << screen.error();
    if (!screen) {
      return nullptr;
    }
    for (const auto& view : screen.value()->view()->subviews()) {
      if (auto table = std::dynamic_pointer_cast<platform::ui::TableView>(view)) {
        return std::dynamic_pointer_cast<Cell>(table->dequeueReusableCell(Cell::kReuseIdentifier));
      }
    }
    ADD_FAILURE() << "no table in the VCHistoryTrade scene";
    return nullptr;
  }
};

// The panel tab's item, from a nib with the same layout.
struct CollectionItem {
  using Cell = CellButtonTransactionCollectionViewCell;
  static std::shared_ptr<Cell> make() {
    auto bundle = std::make_shared<platform::Bundle>(suiteResourcesDirectory());
    auto nib = platform::ui::Nib::named(Cell::kReuseIdentifier, bundle);
    EXPECT_TRUE(nib) << nib.error();
    if (!nib) {
      return nullptr;
    }
    auto factory = nib->collectionViewCellFactory();
    return factory ? std::dynamic_pointer_cast<Cell>(factory()) : nullptr;
  }
};

template <class Kind>
class PagerCellTest : public CellFixture {
 protected:
  using Cell = typename Kind::Cell;

  void SetUp() override {
    CellFixture::SetUp();
    cell_ = Kind::make();
    ASSERT_TRUE(cell_);
    show(cell_);
    listener_ = std::make_shared<RecordingPagerListener>();
    cell_->setDelegate(listener_);
  }

  const TradePager& pager() const { return cell_->pager(); }

  std::vector<std::shared_ptr<Button>> buttonsInOrder() const {
    return {pager().buttonBackToFirst(), pager().buttonBack(),     pager().button1(),
            pager().button2(),           pager().button3(),        pager().button4(),
            pager().buttonNext(),        pager().buttonNextToEnd()};
  }

  // The row as a person sees it: the shown buttons left to right, the highlighted number in
  // brackets. Every number button is drawn grey unless highlighted: the colours are read from
  // the drawn picture, as the player sees them, not from the buttons' properties.
  std::string row() const {
    const platform::ui::Bitmap picture = platform::render::Renderer::render(*cell_, 2);
    std::ostringstream out;
    for (const auto& button : buttonsInOrder()) {
      if (button->isHidden()) {
        continue;
      }
      const std::string title =
          button->titleForState(platform::ui::ControlState::Normal).value_or("");
      const bool number = button == pager().button1() || button == pager().button2() ||
                          button == pager().button3() || button == pager().button4();
      const Ink ink = inkOf(picture, *button);
      const bool highlighted = number && ink.yellow > 0;
      if (number && !highlighted) {
        EXPECT_GT(ink.grey, 0) << title;
      }
      out << (out.tellp() > 0 ? " " : "") << (highlighted ? "[" + title + "]" : title);
    }
    return out.str();
  }

  // How many pixels of the button's title are drawn yellow and how many grey.
  struct Ink {
    int yellow = 0;
    int grey = 0;
  };
  Ink inkOf(const platform::ui::Bitmap& picture, const Button& button) const {
    const auto rect = button.convertRectTo(button.bounds(), cell_.get());
    Ink ink;
    for (int y = std::max(0, static_cast<int>(rect.minY() * 2));
         y < std::min(picture.height(), static_cast<int>(rect.maxY() * 2)); ++y) {
      for (int x = std::max(0, static_cast<int>(rect.minX() * 2));
           x < std::min(picture.width(), static_cast<int>(rect.maxX() * 2)); ++x) {
        const auto p = picture.pixelAt(x, y);
        const bool yellow = p.red > 200 && p.green > 200 && p.blue < 80 && p.alpha > 200;
        const bool grey = std::abs(p.red - p.green) < 8 && std::abs(p.green - p.blue) < 8 &&
                          p.red > 90 && p.red < 170 && p.alpha > 200;
        ink.yellow += yellow ? 1 : 0;
        ink.grey += grey ? 1 : 0;
      }
    }
    return ink;
  }

  // The titles of the four number buttons, hidden ones included.
  std::vector<std::string> numberTitles() const {
    std::vector<std::string> titles;
    for (int index = 0; index < TradePager::kNumberButtonCount; ++index) {
      titles.push_back(pager()
                           .numberButton(index)
                           ->titleForState(platform::ui::ControlState::Normal)
                           .value_or(""));
    }
    return titles;
  }

  double offset() const { return pager().contrantCenter()->constant(); }

  // Taps every shown number, back and next button as a person would; the listener's calls.
  std::vector<std::string> tapPageButtons() {
    listener_->calls.clear();
    for (const auto& button : {pager().button1(), pager().button2(), pager().button3(),
                               pager().button4(), pager().buttonBack(), pager().buttonNext()}) {
      if (!button->isHidden()) {
        const auto tapped = driver_->tap(button);
        EXPECT_TRUE(tapped) << tapped << "\n" << driver_->dump();
      }
    }
    return listener_->calls;
  }

  std::shared_ptr<Cell> cell_;
  std::shared_ptr<RecordingPagerListener> listener_;
};

using PagerKinds = ::testing::Types<TableRow, CollectionItem>;
TYPED_TEST_SUITE(PagerCellTest, PagerKinds);

constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();

TYPED_TEST(PagerCellTest, EveryOutletAndTheGroupOffsetComeFromTheLayout) {
  for (const auto& button : this->buttonsInOrder()) {
    EXPECT_TRUE(button);
  }
  ASSERT_TRUE(this->pager().contrantCenter());
  EXPECT_EQ(this->offset(), 0);
  EXPECT_EQ(this->pager().currentButton(), 0);
}

TYPED_TEST(PagerCellTest, SetUpShowsTheWindowOfPagesAroundTheCurrentOne) {
  struct Case {
    std::int32_t total;
    std::int32_t page;  // zero-based, as the server sends it
    const char* row;
    std::vector<std::string> titles;
    double offset;
    std::int32_t currentButton;
  };
  const Case cases[] = {
      {1, 0, "[1]", {"1", "2", "3", "4"}, 0, 1},
      {2, 1, "1 [2]", {"1", "2", "3", "4"}, -15, 2},
      {3, 2, "« ‹ 1 2 [3] › »", {"1", "2", "3", "4"}, -35, 3},
      {4, 2, "« ‹ 1 2 [3] 4 › »", {"1", "2", "3", "4"}, -50, 3},
      {5, 2, "« ‹ 1 2 [3] ... › »", {"1", "2", "3", "..."}, -50, 3},
      {10, 0, "« ‹ [1] 2 3 ... › »", {"1", "2", "3", "..."}, -50, 1},
      {10, 3, "« ‹ ... 3 [4] 5 › »", {"...", "3", "4", "5"}, -50, 4},
      {10, 4, "« ‹ ... 4 [5] 6 › »", {"...", "4", "5", "6"}, -50, 4},
      {10, 9, "« ‹ ... 8 9 [10] › »", {"...", "8", "9", "10"}, -50, 4},
      {4, 3, "« ‹ ... 2 3 [4] › »", {"...", "2", "3", "4"}, -50, 4},
      // No count in the reply: every button, the first pages numbered.
      {0, 0, "« ‹ [1] 2 3 4 › »", {"1", "2", "3", "4"}, -50, 1},
      {-1, 0, "« ‹ [1] 2 3 4 › »", {"1", "2", "3", "4"}, -50, 1},
      // An unknown count bounds nothing: the current page is the last one known.
      {0, 6, "« ‹ ... 5 6 [7] › »", {"...", "5", "6", "7"}, -50, 4},
      // A current page outside the count is taken as the nearest page that exists.
      {3, 7, "« ‹ 1 2 [3] › »", {"1", "2", "3", "4"}, -35, 3},
      {10, 14, "« ‹ ... 8 9 [10] › »", {"...", "8", "9", "10"}, -50, 4},
      {10, -3, "« ‹ [1] 2 3 ... › »", {"1", "2", "3", "..."}, -50, 1},
      {1, 5, "[1]", {"1", "2", "3", "4"}, 0, 1},
      {kMaxInt,
       kMaxInt,
       "« ‹ ... 2147483645 2147483646 [2147483647] › »",
       {"...", "2147483645", "2147483646", "2147483647"},
       -50,
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "totalPage " << c.total << ", curPage " << c.page);
    // A fresh row each time: the single-page offset is the layout's.
    this->cell_ = TypeParam::make();
    this->show(this->cell_);
    this->cell_->setDataForCell(c.total, c.page);
    EXPECT_EQ(this->row(), c.row);
    EXPECT_EQ(this->numberTitles(), c.titles);
    EXPECT_EQ(this->offset(), c.offset);
    EXPECT_EQ(this->pager().currentButton(), c.currentButton);
    EXPECT_EQ(this->pager().totalPage(), c.total);
  }
}

TYPED_TEST(PagerCellTest, EachButtonAsksForThePageItNames) {
  struct Case {
    std::int32_t total;
    std::int32_t page;
    std::vector<std::string> calls;  // button1 to button4, back, next: the shown ones
  };
  const Case cases[] = {
      {1, 0, {"button1Click:0"}},
      {2, 1, {"button1Click:0", "button2Click:1"}},
      {3, 2, {"button1Click:0", "button2Click:1", "button3Click:2", "backClick:1", "nextClick:2"}},
      // "4" and a "..." in its place both ask for the fourth page.
      {4,
       2,
       {"button1Click:0", "button2Click:1", "button3Click:2", "button4Click:3", "backClick:1",
        "nextClick:3"}},
      {5,
       2,
       {"button1Click:0", "button2Click:1", "button3Click:2", "button4Click:3", "backClick:1",
        "nextClick:3"}},
      {10,
       0,
       {"button1Click:0", "button2Click:1", "button3Click:2", "button4Click:3", "backClick:0",
        "nextClick:1"}},
      {10,
       1,
       {"button1Click:0", "button2Click:1", "button3Click:2", "button4Click:3", "backClick:0",
        "nextClick:2"}},
      // From page 4 on the leading "..." asks for the page three before the current one.
      {10,
       3,
       {"button1Click:0", "button2Click:2", "button3Click:3", "button4Click:4", "backClick:2",
        "nextClick:4"}},
      {10,
       4,
       {"button1Click:1", "button2Click:3", "button3Click:4", "button4Click:5", "backClick:3",
        "nextClick:5"}},
      // On the last page "next" asks for the last page again.
      {10,
       9,
       {"button1Click:6", "button2Click:7", "button3Click:8", "button4Click:9", "backClick:8",
        "nextClick:9"}},
      {0,
       0,
       {"button1Click:0", "button2Click:1", "button3Click:2", "button4Click:3", "backClick:0",
        "nextClick:1"}},
      // Out of range: never a page before the first or past the last.
      {10,
       14,
       {"button1Click:6", "button2Click:7", "button3Click:8", "button4Click:9", "backClick:8",
        "nextClick:9"}},
      {10,
       -4,
       {"button1Click:0", "button2Click:1", "button3Click:2", "button4Click:3", "backClick:0",
        "nextClick:1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "totalPage " << c.total << ", curPage " << c.page);
    this->cell_->setDataForCell(c.total, c.page);
    const auto before = std::vector<std::int32_t>{
        this->pager().totalPage(), this->pager().currentPage(), this->pager().currentButton()};
    EXPECT_EQ(this->tapPageButtons(), c.calls);
    // A tap asks; only the owner's next set-up moves the row.
    EXPECT_EQ((std::vector<std::int32_t>{this->pager().totalPage(), this->pager().currentPage(),
                                         this->pager().currentButton()}),
              before);
  }
}

TYPED_TEST(PagerCellTest, FirstAndLastLeaveThePageToTheListener) {
  this->cell_->setDataForCell(10, 4);
  ASSERT_TRUE(this->driver_->tap(this->pager().buttonBackToFirst()));
  ASSERT_TRUE(this->driver_->tap(this->pager().buttonNextToEnd()));
  EXPECT_EQ(this->listener_->calls, (std::vector<std::string>{"backToFirst", "nextToEnd"}));
}

TYPED_TEST(PagerCellTest, BeforeTheFirstSetUpOnlyFirstAndLastAnswer) {
  // The prototype shows every button, but there is no current page to count from yet.
  for (const auto& button : this->buttonsInOrder()) {
    ASSERT_TRUE(this->driver_->tap(button)) << this->driver_->dump();
  }
  EXPECT_EQ(this->listener_->calls, (std::vector<std::string>{"backToFirst", "nextToEnd"}));
  // Numbering without a set-up changes nothing either.
  this->cell_->setTextForCell();
  EXPECT_EQ(this->pager().currentButton(), 0);
  EXPECT_EQ(this->numberTitles(), (std::vector<std::string>{"1", "2", "3", "4"}));
}

TYPED_TEST(PagerCellTest, AReusedRowShowsOnlyItsNewPageCount) {
  this->cell_->setDataForCell(10, 5);
  this->cell_->setDataForCell(2, 0);
  EXPECT_EQ(this->row(), "[1] 2");
  EXPECT_EQ(this->offset(), -15);
  this->cell_->setDataForCell(1, 0);
  EXPECT_EQ(this->row(), "[1]");
  // Back where the layout put the group, not where the two-page row left it.
  EXPECT_EQ(this->offset(), 0);
  this->cell_->setDataForCell(7, 6);
  EXPECT_EQ(this->row(), "« ‹ ... 5 6 [7] › »");
}

TYPED_TEST(PagerCellTest, TheListenerIsHeldWeakly) {
  this->cell_->setDataForCell(10, 4);
  std::weak_ptr<RecordingPagerListener> watched = this->listener_;
  this->listener_.reset();
  EXPECT_TRUE(watched.expired()) << "the row keeps its owner alive";
  EXPECT_EQ(this->cell_->delegate(), nullptr);
  // A row that outlives its list calls nobody.
  for (const auto& button : this->buttonsInOrder()) {
    EXPECT_TRUE(this->driver_->tap(button));
  }
}

TYPED_TEST(PagerCellTest, WithoutAListenerTapsDoNothing) {
  this->cell_->setDelegate({});
  this->cell_->setDataForCell(10, 4);
  for (const auto& button : this->buttonsInOrder()) {
    EXPECT_TRUE(this->driver_->tap(button));
  }
  EXPECT_EQ(this->pager().currentPage(), 5);
}

}  // namespace
}  // namespace orvek::testing
