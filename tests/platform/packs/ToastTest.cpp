/*
 * Checks Toast::show, which puts a single centred, white, opaque text box on a view and removes it
 * three seconds later through the main run loop. The tests drive time with advance and read the
 * state through textsOn, toastsOn and recentTexts, which records texts that were shown, replaced
 * ones included. A new toast on the same view replaces the old one and cancels its timer, while
 * empty text or a null view shows nothing and keeps the current toast.
 */
#include <memory>
#include <string>
#include <vector>

#include "PacksFixture.h"
#include "platform/packs/Toast.h"

namespace platform::ui::testing {
namespace {

using Texts = std::vector<std::string>;
using ToastTest = PacksTest;

TEST_F(ToastTest, ShowsCentredInAWhiteBoxAndGoesAfterExactlyThreeSeconds) {
  auto root = showRoot();
  const auto view = root->view();
  // A sibling is added first to show that the toast goes in front of existing subviews.
  view->addSubview(std::make_shared<View>(Rect(0, 0, 10, 10)));

  const auto toast = Toast::show(view, "Mật khẩu không trùng nhau");
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(Toast::textsOn(*view), Texts{"Mật khẩu không trùng nhau"});
  EXPECT_EQ(view->subviews().back(), toast) << "front-most";
  EXPECT_EQ(toast->center(), view->bounds().center());
  EXPECT_EQ(toast->backgroundColor(), Color::whiteColor());
  EXPECT_EQ(toast->alpha(), 1.0) << "opaque";
  EXPECT_EQ(toast->textColor(), Color::black());
  EXPECT_FALSE(toast->isUserInteractionEnabled()) << "the screen below stays usable";

  advance(2.9);
  EXPECT_EQ(Toast::textsOn(*view), Texts{"Mật khẩu không trùng nhau"});
  // 2.9 plus 0.1 makes exactly 3 seconds, the point at which the toast is removed.
  advance(0.1);
  EXPECT_TRUE(Toast::toastsOn(*view).empty());
  EXPECT_EQ(toast->superview(), nullptr);
}

TEST_F(ToastTest, ANewerToastReplacesTheOneShowingAndGetsItsOwnFullTime) {
  const auto view = std::make_shared<View>(Rect(0, 0, 320, 480));
  Toast::show(view, "first");
  advance(2.0);
  Toast::show(view, "second");
  EXPECT_EQ(Toast::textsOn(*view), Texts{"second"});

  // At 3.5 seconds the first toast's three seconds are over, but the second, shown at 2.0, has 1.5
  // left; it goes at 5.0.
  advance(1.5);  // the first toast's time is up; the second's is not
  EXPECT_EQ(Toast::textsOn(*view), Texts{"second"});
  advance(1.5);
  EXPECT_TRUE(Toast::textsOn(*view).empty());
  EXPECT_EQ(RunLoop::main().timerCount(), 0u) << "the replaced toast's timer was cancelled";
  EXPECT_EQ(Toast::recentTexts(), (Texts{"first", "second"})) << "the replaced one is on record";
}

TEST_F(ToastTest, EmptyTextOrNoViewShowsNothingAndLeavesTheCurrentToast) {
  const auto view = std::make_shared<View>(Rect(0, 0, 320, 480));
  Toast::show(view, "kept");
  EXPECT_EQ(Toast::show(view, ""), nullptr);
  EXPECT_EQ(Toast::show(nullptr, "lost"), nullptr);
  EXPECT_EQ(Toast::textsOn(*view), Texts{"kept"});
  EXPECT_EQ(Toast::recentTexts(), Texts{"kept"});
}

TEST_F(ToastTest, TheBoxStaysInsideTheViewAndGrowsWithItsText) {
  const auto view = std::make_shared<View>(Rect(0, 0, 320, 480));
  const auto shortToast = Toast::show(view, "OK");
  const Rect small = shortToast->frame();
  // A 400-character text gives a box both wider and taller than the one for "OK"; both boxes keep
  // kMargin from each side of the 320-wide view and share its centre.
  const auto longToast = Toast::show(view, std::string(400, 'x'));
  const Rect large = longToast->frame();

  EXPECT_LT(small.width(), large.width());
  EXPECT_LT(small.height(), large.height()) << "a long text wraps onto more lines";
  for (const Rect& box : {small, large}) {
    EXPECT_GE(box.minX(), ToastView::kMargin);
    EXPECT_LE(box.maxX(), 320 - ToastView::kMargin);
    EXPECT_EQ(box.center(), view->bounds().center());
  }
}

TEST_F(ToastTest, AViewThatGoesAwayTakesItsToastWithIt) {
  auto view = std::make_shared<View>(Rect(0, 0, 320, 480));
  std::weak_ptr<ToastView> toast = Toast::show(view, "bye");
  view.reset();
  // Only the view holds the toast, and the pending timer does not, so the toast ends with its
  // view.
  EXPECT_TRUE(toast.expired()) << "the pending timer does not keep the toast alive";
  advance(3.0);  // the timer finds nothing to remove
  EXPECT_EQ(RunLoop::main().timerCount(), 0u);
}

}  // namespace
}  // namespace platform::ui::testing
