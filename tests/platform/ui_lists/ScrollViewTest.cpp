/*
 * Tests ScrollView's offset model and TableView's scrollToRow. The content offset is the bounds
 * origin. Offsets are clamped to the content size plus insets, including when the content later
 * shrinks. Finger drags honour scrollEnabled and paging, while code-set offsets do not depend on
 * them. scrollRectToVisible moves just enough to show a rect. A parameterised table of
 * ScrollPosition cases checks where scrollToRow lands for rows above, inside and below the view.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "tests/platform/ui_lists/ListFixtures.h"

namespace platform::ui {
namespace {

TEST(ScrollViewTest, OffsetIsTheBoundsOriginAndMovesSubviews) {
  auto window = std::make_shared<View>(Rect(0, 0, 320, 480));
  auto scroll = std::make_shared<ScrollView>(Rect(10, 20, 100, 100));
  auto child = std::make_shared<View>(Rect(0, 150, 10, 10));
  window->addSubview(scroll);
  scroll->addSubview(child);
  scroll->setContentSize({100, 300});
  scroll->setContentOffset({0, 120}, true);
  // Setting the offset moves the bounds origin rather than the frame, so the frame stays at (10,
  // 20).
  EXPECT_EQ(scroll->bounds(), Rect(0, 120, 100, 100));
  // The second argument to setContentOffset is recorded as the animation flag of the last change.
  EXPECT_TRUE(scroll->lastOffsetChangeWasAnimated());
  // The child at content y 150 shows 30 points below the scroll view's top edge.
  EXPECT_EQ(child->convertPointTo({0, 0}, nullptr), (Point{10, 50}));
  // describe() reports the offset, which makes failures readable.
  EXPECT_NE(scroll->describe().find("offset=(0,120)"), std::string::npos) << scroll->describe();
}

// A table whose rows close while it is scrolled down keeps its first rows in reach.
TEST(ScrollViewTest, ContentThatShrinksPullsTheOffsetBackAndKeepsAnOffsetThatStillFits) {
  struct Case {
    const char* what;
    Point offset;
    Size shrunk;
    Point expected;
  };
  // The view is 100 square. With content 150 high the largest offset is 150 - 100 = 50. Content
  // shorter than the view allows only 0. An offset of 40 still fits and is kept. A width of 120
  // pulls x back to 20.
  const Case cases[] = {
      {"below the new end", {0, 200}, {100, 150}, {0, 50}},
      {"content shorter than the view", {0, 200}, {100, 60}, {0, 0}},
      {"still inside", {0, 40}, {100, 150}, {0, 40}},
      {"sideways too", {150, 0}, {120, 300}, {20, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh view per case, so no clamp from an earlier case carries over.
    auto scroll = std::make_shared<ScrollView>(Rect(0, 0, 100, 100));
    scroll->setContentSize({300, 300});
    scroll->setContentOffset(c.offset, true);
    scroll->setContentSize(c.shrunk);
    EXPECT_EQ(scroll->contentOffset(), c.expected);
  }
}

TEST(ScrollViewTest, ScrollingStaysInsideTheContentAndItsInsets) {
  auto scroll = std::make_shared<ScrollView>(Rect(0, 0, 100, 100));
  scroll->setContentSize({100, 300});
  // Worked limits. The minimum is the negative top inset, -10. The maximum is 300 - 100 + 20 =
  // 220, where 20 is the bottom inset.
  scroll->setContentInset({10, 0, 20, 0});
  EXPECT_EQ(scroll->minimumContentOffset(), (Point{0, -10}));
  EXPECT_EQ(scroll->maximumContentOffset(), (Point{0, 220}));

  // A drag up of 1000 would push the offset far past the end, and it stops at the maximum of 220.
  scroll->dragBy({0, -1000});
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 220}));
  scroll->dragBy({0, 1000});
  EXPECT_EQ(scroll->contentOffset(), (Point{0, -10}));

  // The offset starts at -10 after the last drag. The rect spans 150 to 180, so the offset becomes
  // 180 - 100 = 80, which aligns the rect's bottom with the view's bottom edge.
  scroll->scrollRectToVisible(Rect(0, 150, 10, 30), false);
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 80})) << "just enough to show the rect's bottom";
  scroll->scrollRectToVisible(Rect(0, 100, 10, 10), false);
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 80})) << "already visible: no move";
  // The rect's top at 20 is above the visible top at 80, so the offset moves up to exactly 20.
  scroll->scrollRectToVisible(Rect(0, 20, 10, 10), false);
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 20}));

  // scrollEnabled gates only finger drags, as the next two checks show.
  scroll->setScrollEnabled(false);
  scroll->dragBy({0, -50});
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 20})) << "a finger cannot scroll it";
  scroll->setContentOffset({0, 5});
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 5})) << "code still can";
}

TEST(ScrollViewTest, PagingSettlesOnTheNearestPage) {
  // Pages are the view's width, 100 points.
  auto scroll = std::make_shared<ScrollView>(Rect(0, 0, 100, 50));
  scroll->setContentSize({400, 50});
  scroll->setPagingEnabled(true);
  // Drags settle on the nearest page. A drag of 140 rounds to 100, the next 60 brings the raw
  // offset to 160 and rounds to 200, and a further 40 gives 240, which rounds back to 200.
  scroll->dragBy({-140, 0});
  EXPECT_EQ(scroll->contentOffset(), (Point{100, 0}));
  scroll->dragBy({-60, 0});
  EXPECT_EQ(scroll->contentOffset(), (Point{200, 0}));
  scroll->dragBy({-40, 0});
  EXPECT_EQ(scroll->contentOffset(), (Point{200, 0}));
}

struct ScrollToRowCase {
  TableView::ScrollPosition position;
  int row;
  double from;
  double expected;
};

class ScrollToRowTest : public ::testing::TestWithParam<ScrollToRowCase> {};

// Twenty rows of 40 points in a table 200 high: content 800, offsets 0 to 600.
TEST_P(ScrollToRowTest, LandsWhereAsked) {
  const auto& scroll = GetParam();
  auto table = std::make_shared<TableView>(Rect(0, 0, 320, 200));
  auto list = std::make_shared<testing::TextList>(std::vector<std::string>(20, "x"));
  int made = 0;
  table->registerCell("Note", testing::nibFactory<testing::NoteTableCell>(made));
  table->setDataSource(list);
  table->setDelegate(list);
  // Lays the table out first, so row counts and the content size exist before any offset is set.
  table->layoutIfNeeded();
  table->setContentOffset({0, scroll.from});
  table->scrollToRow({0, scroll.row}, scroll.position, false);
  EXPECT_EQ(table->contentOffset().y, scroll.expected);
  // The scroll alone does not realise cells; the next layout must bring the target row in.
  table->layoutIfNeeded();
  EXPECT_NE(table->cellForRow({0, scroll.row}), nullptr);
}

using Position = TableView::ScrollPosition;
INSTANTIATE_TEST_SUITE_P(Cases, ScrollToRowTest,
                         ::testing::Values(ScrollToRowCase{Position::Top, 5, 0, 200},
                                           ScrollToRowCase{Position::Middle, 5, 0, 120},
                                           ScrollToRowCase{Position::Bottom, 5, 0, 40},
                                           ScrollToRowCase{Position::None, 5, 0, 40},
                                           ScrollToRowCase{Position::None, 2, 300, 80},
                                           ScrollToRowCase{Position::None, 9, 200, 200},
                                           ScrollToRowCase{Position::Top, 19, 0, 600},
                                           ScrollToRowCase{Position::Bottom, 0, 300, 0}));

}  // namespace
}  // namespace platform::ui
