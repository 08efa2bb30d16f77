/*
 * Checks that ActivityOverlay::show puts at most one animating, visible indicator on a view,
 * centred in it, and that hide removes only the indicator that show added. Tests call show or hide
 * on a view and count ActivityIndicatorView subviews with indicatorCount. The second test adds an
 * indicator by hand to show that isShowing and hide leave it alone.
 */
#include <memory>

#include "PacksFixture.h"
#include "platform/packs/ActivityOverlay.h"

namespace platform::ui::testing {
namespace {

using ActivityOverlayTest = PacksTest;

// Counts only direct subviews whose dynamic type is ActivityIndicatorView; each comparison adds 0
// or 1, and nested subviews are not searched.
std::size_t indicatorCount(const View& view) {
  std::size_t count = 0;
  for (const auto& subview : view.subviews()) {
    count += std::dynamic_pointer_cast<ActivityIndicatorView>(subview) != nullptr;
  }
  return count;
}

TEST_F(ActivityOverlayTest, AtMostOneCentredIndicatorPerView) {
  const auto view = std::make_shared<View>(Rect(0, 0, 320, 480));
  const auto first = ActivityOverlay::show(view);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isAnimating());
  EXPECT_FALSE(first->isHidden());
  // The centre of a 320 x 480 frame at the origin is (320/2, 480/2) = (160, 240).
  EXPECT_EQ(first->center(), (Point{160, 240}));

  view->addSubview(std::make_shared<View>(Rect(0, 0, 320, 480)));  // a screen comes on top
  const auto second = ActivityOverlay::show(view);
  EXPECT_EQ(second, first);
  EXPECT_EQ(indicatorCount(*view), 1u);
  EXPECT_EQ(view->subviews().back(), first) << "shown again, it comes back to the front";

  const auto other = std::make_shared<View>(Rect(0, 0, 100, 100));
  ActivityOverlay::show(other);
  EXPECT_EQ(indicatorCount(*other), 1u) << "each view has its own";

  view->setFrame(Rect(0, 0, 480, 320));  // turned to landscape
  // After the frame becomes 480 x 320, the centre is (240, 160), so the indicator follows the new
  // size without another call to show.
  EXPECT_EQ(first->center(), (Point{240, 160})) << "it stays centred";

  ActivityOverlay::hide(view);
  EXPECT_EQ(indicatorCount(*view), 0u);
  EXPECT_FALSE(ActivityOverlay::isShowing(*view));
  EXPECT_EQ(first->superview(), nullptr);
  EXPECT_TRUE(ActivityOverlay::isShowing(*other));
  // Hiding a view with no indicator, or hiding null, must return quietly; the test passes if
  // neither call fails.
  ActivityOverlay::hide(view);  // nothing left to hide
  ActivityOverlay::hide(nullptr);
}

TEST_F(ActivityOverlayTest, AScreensOwnIndicatorIsNeitherCountedNorRemoved) {
  const auto view = std::make_shared<View>(Rect(0, 0, 320, 480));
  const auto own = std::make_shared<ActivityIndicatorView>();
  view->addSubview(own);
  EXPECT_FALSE(ActivityOverlay::isShowing(*view));

  ActivityOverlay::show(view);
  ActivityOverlay::hide(view);
  EXPECT_EQ(own->superview(), view);
}

}  // namespace
}  // namespace platform::ui::testing
