/*
 * Checks that a flow layout places every item at an expected frame and reports an expected content
 * size, one parameterised case per layout rule. Grid serves as both data source and flow-layout
 * delegate, answering section counts, item counts and item sizes from its `sizes` table. Each
 * FlowCase supplies the view's bounds, a step that configures the view's layout, that table, the
 * expected frame of every item and the expected content size. The test configures the layout
 * before attaching Grid, lays out once, then compares all frames and checks that each realised
 * cell sits in its item's frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDelegateFlowLayout.h"

namespace platform::ui {
namespace {

// Counts per section and one size per item; everything else comes from the layout.
class Grid : public CollectionViewDataSource, public CollectionViewDelegateFlowLayout {
 public:
  // One section per inner vector of `sizes`.
  int numberOfSections(CollectionView&) override { return static_cast<int>(sizes.size()); }
  int numberOfItems(CollectionView&, int section) override {
    // The item count of a section is the length of its inner vector, so the table's shape alone
    // decides what the layout sees.
    return static_cast<int>(sizes[static_cast<std::size_t>(section)].size());
  }
  std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& view,
                                                  const IndexPath& path) override {
    return view.dequeueReusableCell("Item", path);
  }
  std::optional<Size> sizeForItem(CollectionView&, CollectionViewFlowLayout&,
                                  const IndexPath& path) override {
    // Every item gets a size, so the layout never falls back to a default item size in these
    // cases.
    return sizes[static_cast<std::size_t>(path.section)][static_cast<std::size_t>(path.row)];
  }
  std::vector<std::vector<Size>> sizes;
};

struct FlowCase {
  std::string name;
  Size bounds;
  // Applied to the view's own layout before the data source is set, so the first layout already
  // uses these settings.
  std::function<void(CollectionViewFlowLayout&)> configure;
  std::vector<std::vector<Size>> sizes;
  std::vector<Rect> expected;  // every item, in index order
  Size contentSize;
};

std::vector<Size> repeat(int count, Size size) {
  return std::vector<Size>(static_cast<std::size_t>(count), size);
}

// With both spacings at zero, items touch and each case's frames follow from the item sizes, the
// insets and the centring rules alone.
void noSpacing(CollectionViewFlowLayout& layout) {
  layout.setMinimumLineSpacing(0);
  layout.setMinimumInteritemSpacing(0);
}

const std::vector<FlowCase>& flowCases() {
  // Static, so the vector handed to ValuesIn stays alive for every instantiated test. In the first
  // case 400 / 100 gives four items per row, so six items take two rows and a content height of
  // 200.
  static const std::vector<FlowCase> cases{
      {"GridOfFourPerRowLeavesTheLastRowAtTheStart",
       {400, 400},
       noSpacing,
       {repeat(6, {100, 100})},
       {Rect(0, 0, 100, 100), Rect(100, 0, 100, 100), Rect(200, 0, 100, 100),
        Rect(300, 0, 100, 100), Rect(0, 100, 100, 100), Rect(100, 100, 100, 100)},
       {400, 200}},
      {"TwoColumnsOfHalfTheWidth",
       {667, 375},
       noSpacing,
       {repeat(4, {333.5, 90})},
       {Rect(0, 0, 333.5, 90), Rect(333.5, 0, 333.5, 90), Rect(0, 90, 333.5, 90),
        Rect(333.5, 90, 333.5, 90)},
       {667, 180}},
      {"ALoneItemWiderThanItsInsetsAllowIsCentred",
       {375, 667},
       [](CollectionViewFlowLayout& layout) {
         // Each item is already as wide as the view, so the 20-point side insets cannot be kept.
         // The expected frames show the item centred at x 0, which is (375 - 375) / 2.
         noSpacing(layout);
         // Insets are given in the order top, left, bottom, right, as the next case's x of 10
         // confirms.
         layout.setSectionInset({0, 20, 0, 20});
       },
       {repeat(2, {375, 65})},
       {Rect(0, 0, 375, 65), Rect(0, 65, 375, 65)},
       {375, 130}},
      {"AFullLineSpreadsItsItemsAndALoneLastItemIsCentred",
       {320, 500},
       [](CollectionViewFlowLayout& layout) { layout.setMinimumInteritemSpacing(5); },
       {repeat(4, {100, 50})},
       {Rect(0, 0, 100, 50), Rect(110, 0, 100, 50), Rect(220, 0, 100, 50), Rect(110, 60, 100, 50)},
       {320, 110}},
      {"ItemsAreCentredAcrossTheirLine",
       {300, 300},
       noSpacing,
       {{{100, 40}, {100, 80}, {50, 20}}},
       {Rect(0, 20, 100, 40), Rect(100, 0, 100, 80), Rect(200, 30, 50, 20)},
       {300, 80}},
      {"SectionsStackWithHeaderSpaceAndInsets",
       {200, 400},
       [](CollectionViewFlowLayout& layout) {
         // Worked stacking. Section 0 has a header from 0 to 30 and a top inset of 5, so its item
         // spans 35 to 85 and the bottom inset ends the section at 100. Section 1's header spans
         // 100 to 130, its items start at 135, and the section ends at 155 + 15 = 170, the content
         // height.
         noSpacing(layout);
         layout.setHeaderReferenceSize({0, 30});
         layout.setSectionInset({5, 10, 15, 10});
       },
       {{{180, 50}}, {{90, 20}, {90, 20}}},
       {Rect(10, 35, 180, 50), Rect(10, 135, 90, 20), Rect(100, 135, 90, 20)},
       {200, 170}},
      {"AHorizontalStripFillsColumns",
       {500, 100},
       [](CollectionViewFlowLayout& layout) {
         // Columns are 100 high. Two 40-point items fit in a column, and the 20 left over puts the
         // second item at y 60. The lone third item is centred at (100 - 40) / 2 = 30, in a column
         // at x 80 + 10, which gives a content width of 170.
         layout.setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
       },
       {repeat(3, {80, 40})},
       {Rect(0, 0, 80, 40), Rect(0, 60, 80, 40), Rect(90, 30, 80, 40)},
       {170, 100}},
  };
  return cases;
}

class FlowLayoutTest : public ::testing::TestWithParam<FlowCase> {};

TEST_P(FlowLayoutTest, PlacesEveryItem) {
  const auto& flow = GetParam();
  auto grid = std::make_shared<Grid>();
  grid->sizes = flow.sizes;
  // The view's bounds start at the origin, so item frames are compared in content coordinates
  // without any offset.
  auto view = std::make_shared<CollectionView>(Rect(Point{}, flow.bounds));
  view->registerCell("Item", [] { return std::make_shared<CollectionViewCell>(); });
  flow.configure(view->collectionViewLayout());
  view->setDataSource(grid);
  view->setDelegate(grid);
  // Forces the pending layout now; nothing else in the test would trigger it.
  view->layoutIfNeeded();

  std::vector<Rect> frames;
  for (int section = 0; section < view->numberOfSections(); ++section) {
    for (int item = 0; item < view->numberOfItems(section); ++item) {
      // An item with no frame becomes a -1 rect, so it fails the comparison with a clear value
      // instead of throwing from an empty optional.
      frames.push_back(view->frameForItem({section, item}).value_or(Rect(-1, -1, -1, -1)));
    }
  }
  EXPECT_EQ(frames, flow.expected);
  EXPECT_EQ(view->contentSize(), flow.contentSize);
  // Every realised cell sits in its item's frame.
  for (const auto& path : view->indexPathsForVisibleItems()) {
    // Only realised cells are checked, and a realised path is expected to have a frame, so the
    // dereference relies on frameForItem answering for every visible path.
    EXPECT_EQ(view->cellForItem(path)->frame(), *view->frameForItem(path)) << path.describe();
  }
}

// Each case's name becomes the test's suffix, so names must stay plain alphanumeric identifiers
// that gtest accepts.
INSTANTIATE_TEST_SUITE_P(Cases, FlowLayoutTest, ::testing::ValuesIn(flowCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace platform::ui
