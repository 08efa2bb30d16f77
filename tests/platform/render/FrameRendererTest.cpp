/*
 * Tests FrameRenderer, which keeps one bitmap across draws and reports, in pixels, the area each
 * draw rewrote. Every check compares the kept picture with a one-shot Renderer::render of the same
 * window, so an incremental redraw must never differ from a full one. The fixture builds a window
 * with one view of each kind under test, on a manual clock so toast timers move only when a test
 * advances time. The cases show that a change redraws the union of its old and new areas and
 * nothing more, that an idle frame writes no pixel, and that repeated subview moves leave only a
 * few removal records.
 */
#include "platform/render/FrameRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Pixels.h"
#include "platform/foundation/RunLoop.h"
#include "platform/packs/Toast.h"
#include "platform/packs/ToastView.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"

namespace platform::render {
namespace {

using platform::ui::Bitmap;
using platform::ui::Color;
using platform::ui::ImageView;
using platform::ui::Label;
using platform::ui::Rect;
using platform::ui::View;

// Two pixels per point: the 200 by 400 point window is a 400 by 800 pixel bitmap.
constexpr double kScale = 2;

// A window with one view of each kind the table changes, drawn once before each change.
class FrameRendererTest : public testing::Test {
 public:
  FrameRendererTest() {
    // With a manual clock, a toast's two-second life ends only when a test calls advance.
    RunLoop::main().useManualClock();
    platform::ui::Toast::resetForTesting();
    window->setBackgroundColor(Color::whiteColor());
    card->setBackgroundColor(Color::rgba(0, 0, 1, 1));
    shadowed->setBackgroundColor(Color::whiteColor());
    shadowed->layer().shadowOpacity = 0.5;
    // A radius of 4 and an offset of 3 down set the widened area expected in the "shadow moved"
    // case.
    shadowed->layer().shadowRadius = 4;
    shadowed->layer().shadowOffset = {0, 3};
    label->setText("Hello");
    label->setTextAlignment(platform::ui::TextAlignment::Center);
    label->setBackgroundColor(Color::white(0.9));
    // The content is 100 points tall inside 80, so clipping keeps what is drawn within y 150 to
    // 230.
    scroll->setClipsToBounds(true);
    scroll->setContentSize({80, 200});
    const auto content = std::make_shared<View>(Rect(10, 10, 40, 100));
    content->setBackgroundColor(Color::rgba(1, 0, 0, 1));
    scroll->addSubview(content);
    behind->setBackgroundColor(Color::rgba(0, 1, 0, 1));
    // Views stack in this order, so blur, added last, covers behind, which lies inside it.
    for (const auto& view :
         std::vector<std::shared_ptr<View>>{card, shadowed, label, picture, scroll, behind, blur}) {
      window->addSubview(view);
    }
  }
  // Clears toasts and the run loop so neither the manual clock nor a pending toast leaks into the
  // next test.
  ~FrameRendererTest() override {
    platform::ui::Toast::resetForTesting();
    RunLoop::main().reset();
  }

  // The kept picture must be the one-shot picture of the same window.
  void expectSameAsOneShot(const Frame& frame) {
    const Bitmap once = Renderer::render(*window, kScale);
    // The sizes must match before the pixel loop, or pixelAt would read outside the smaller
    // bitmap.
    ASSERT_EQ(frame.bitmap.width(), once.width());
    ASSERT_EQ(frame.bitmap.height(), once.height());
    int differing = 0;
    for (int y = 0; y < once.height(); ++y) {
      for (int x = 0; x < once.width(); ++x) {
        differing += frame.bitmap.pixelAt(x, y) == once.pixelAt(x, y) ? 0 : 1;
      }
    }
    EXPECT_EQ(differing, 0);
  }

  std::shared_ptr<platform::ui::Window> window =
      std::make_shared<platform::ui::Window>(Rect(0, 0, 200, 400));
  std::shared_ptr<View> card = std::make_shared<View>(Rect(20, 20, 100, 60));
  std::shared_ptr<View> shadowed = std::make_shared<View>(Rect(140, 20, 40, 40));
  std::shared_ptr<Label> label = std::make_shared<Label>(Rect(20, 100, 160, 30));
  std::shared_ptr<ImageView> picture = std::make_shared<ImageView>(Rect(20, 150, 40, 40));
  std::shared_ptr<platform::ui::ScrollView> scroll =
      std::make_shared<platform::ui::ScrollView>(Rect(100, 150, 80, 80));
  std::shared_ptr<View> behind = std::make_shared<View>(Rect(10, 310, 20, 20));
  std::shared_ptr<platform::ui::VisualEffectView> blur =
      std::make_shared<platform::ui::VisualEffectView>(platform::ui::BlurEffectStyle::Light,
                                                       Rect(0, 300, 200, 100));
};

// Where a toast box and its shadow (radius 6, offset 4, 4) lie.
Rect toastArea(const View& toast) {
  const Rect frame = toast.frame();
  // The half radius of 3 is less than the offset of 4, so the shadow starts inside the box and
  // extends the area only to the right and down: a frame (50, 300, 100, 40) gives (50, 300, 107,
  // 47).
  return Rect(frame.minX(), frame.minY(), frame.width() + 4 + 3, frame.height() + 4 + 3);
}

// Each case starts a fresh renderer, whose first draw covers everything; it then makes one change
// and expects the next draw to report exactly that area and still match the one-shot picture.
TEST_F(FrameRendererTest, EachChangeRedrawsTheOldAndNewAreasOfWhatChangedAndNothingElse) {
  struct Case {
    std::string name;
    // Makes the change and returns the area (in points) it must redraw.
    std::function<Rect(FrameRendererTest&)> change;
  };
  const std::vector<Case> cases{
      {"move",
       [](FrameRendererTest& t) {
         t.card->setFrame(Rect(30, 20, 100, 60));
         // The old frame spans x 20 to 120 and the new one 30 to 130, so their union is 110 wide.
         return Rect(20, 20, 110, 60);
       }},
      {"resize",
       [](FrameRendererTest& t) {
         t.card->setFrame(Rect(20, 20, 120, 80));
         // The new frame holds the old one, so it alone is the area.
         return Rect(20, 20, 120, 80);
       }},
      {"hide",
       [](FrameRendererTest& t) {
         t.card->setHidden(true);
         return Rect(20, 20, 100, 60);
       }},
      {"recolour",
       [](FrameRendererTest& t) {
         t.card->setBackgroundColor(Color::rgba(1, 1, 0, 1));
         return Rect(20, 20, 100, 60);
       }},
      {"shadow moved: its radius and offset widen the area",
       [](FrameRendererTest& t) {
         // Half the radius is 2 and the offset is 3. The old drawn area spans x 138 to 182 and y
         // 20 to 65; the new one spans 139 to 183. Their union is (138, 20, 45, 45).
         t.shadowed->setFrame(Rect(141, 20, 40, 40));
         // Half the radius around the shape, 3 points down.
         return Rect(138, 20, 45, 45);
       }},
      {"text",
       [](FrameRendererTest& t) {
         t.label->setText("World");
         // New text redraws the whole label frame, not only the glyphs that differ.
         return Rect(20, 100, 160, 30);
       }},
      {"image arrival",
       [](FrameRendererTest& t) {
         auto pixels = std::make_shared<Bitmap>(40, 40);
         for (int y = 0; y < 40; ++y) {
           for (int x = 0; x < 40; ++x) {
             pixels->setPixel(x, y, {200, 0, 200, 255});
           }
         }
         t.picture->setImage(platform::ui::Image::withBitmap("arrived", pixels, 1));
         return Rect(20, 150, 40, 40);
       }},
      {"toast shown",
       [](FrameRendererTest& t) {
         const auto toast = platform::ui::Toast::show(t.window, "Saved", 2);
         return toastArea(*toast);
       }},
      {"scroll",
       [](FrameRendererTest& t) {
         // The scroll view draws nothing of its own: only its content moved.
         t.scroll->setContentOffset({0, 10});
         // The content spans x 110 to 150. Shifted by 10, its old and new places both reach the
         // bottom of the clip, so the area is y 150 to 230.
         return Rect(110, 150, 40, 80);
       }},
      {"subview added",
       [](FrameRendererTest& t) {
         const auto added = std::make_shared<View>(Rect(20, 250, 30, 30));
         added->setBackgroundColor(Color::black());
         t.window->addSubview(added);
         return Rect(20, 250, 30, 30);
       }},
      {"a container that draws nothing: what it holds",
       [](FrameRendererTest& t) {
         // The container has no background, so only inner's square needs drawing.
         const auto container = std::make_shared<View>(Rect(0, 0, 200, 400));
         const auto inner = std::make_shared<View>(Rect(60, 260, 10, 10));
         inner->setBackgroundColor(Color::black());
         container->addSubview(inner);
         t.window->addSubview(container);
         return Rect(60, 260, 10, 10);
       }},
      {"subview removed",
       [](FrameRendererTest& t) {
         t.card->removeFromSuperview();
         return Rect(20, 20, 100, 60);
       }},
      {"under a blur: the whole blur is drawn again",
       [](FrameRendererTest& t) {
         t.behind->setBackgroundColor(Color::rgba(1, 0, 1, 1));
         // Changing a view under the blur redraws the blur's whole frame, because the blur is made
         // from what lies below it.
         return Rect(0, 300, 200, 100);
       }},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    FrameRendererTest& fixture = *this;
    FrameRenderer renderer(window, kScale);
    const Frame& first = renderer.draw();
    // The full 400 by 800 pixel window.
    EXPECT_EQ(first.changed, Rect(0, 0, 400, 800));
    const Rect expected = test.change(fixture);
    const Frame& next = renderer.draw();
    EXPECT_EQ(next.changed, pixelsCovering(expected, kScale));
    expectSameAsOneShot(next);
    // Undone for the next case.
    card->removeFromSuperview();
    // A new card replaces whatever was moved, hidden, recoloured or removed. Inserting it at index
    // 0 puts it back at the bottom, where the constructor added it.
    card = std::make_shared<View>(Rect(20, 20, 100, 60));
    card->setBackgroundColor(Color::rgba(0, 0, 1, 1));
    window->insertSubview(card, 0);
    shadowed->setFrame(Rect(140, 20, 40, 40));
    label->setText("Hello");
    picture->setImage(nullptr);
    scroll->setContentOffset({0, 0});
    behind->setBackgroundColor(Color::rgba(0, 1, 0, 1));
    platform::ui::Toast::resetForTesting();
    // Each case adds at most one of these extra views, known by type or frame, so the loop stops
    // after removing the first.
    for (const auto& view : window->subviews()) {
      if (std::dynamic_pointer_cast<platform::ui::ToastView>(view) ||
          view->frame() == Rect(20, 250, 30, 30) || view->frame() == Rect(0, 0, 200, 400)) {
        view->removeFromSuperview();
        break;
      }
    }
  }
}

TEST_F(FrameRendererTest, AToastThatGoesRedrawsWhereItWas) {
  FrameRenderer renderer(window, kScale);
  const auto toast = platform::ui::Toast::show(window, "Saved", 2);
  renderer.draw();
  const Rect where = toastArea(*toast);
  // Half a second past the two-second duration, so the toast must already have left the window
  // before the draw.
  RunLoop::main().advance(2.5);
  ASSERT_EQ(toast->superview(), nullptr);
  const Frame& frame = renderer.draw();
  // The frame after the toast leaves redraws only the area the toast and its shadow covered.
  EXPECT_EQ(frame.changed, pixelsCovering(where, kScale));
  expectSameAsOneShot(frame);
}

TEST_F(FrameRendererTest, AnUnchangedFrameReportsNothingAndTouchesNoPixel) {
  FrameRenderer renderer(window, kScale);
  renderer.draw();
  // A mark in the kept bitmap: any pixel written again would lose it.
  auto& kept = const_cast<Bitmap&>(renderer.frame().bitmap);
  // Kept to prove later that the buffer was neither replaced nor reallocated.
  const std::uint8_t* storage = kept.bytes().data();
  kept.bytes()[0] = 42;
  kept.bytes().back() = 43;
  // The loop turns, layout runs, nothing changes what is drawn.
  RunLoop::main().runOnce();
  const Frame& frame = renderer.draw();
  EXPECT_EQ(frame.changed.width(), 0);
  EXPECT_EQ(frame.changed.height(), 0);
  // The same storage with both marks intact means no pixel was copied or written.
  EXPECT_EQ(frame.bitmap.bytes().data(), storage);
  EXPECT_EQ(frame.bitmap.bytes()[0], 42);
  EXPECT_EQ(frame.bitmap.bytes().back(), 43);
}

TEST_F(FrameRendererTest, SeveralChangesInOneFrameAndAResizedWindowStayTheOneShotPicture) {
  FrameRenderer renderer(window, kScale);
  renderer.draw();
  // A subtree moved together with a change inside it, and a view moved between superviews.
  const auto inner = std::make_shared<View>(Rect(5, 5, 10, 10));
  inner->setBackgroundColor(Color::black());
  card->addSubview(inner);
  renderer.draw();
  card->setFrame(Rect(25, 40, 100, 60));
  inner->setBackgroundColor(Color::rgba(0, 1, 1, 1));
  // Inner leaves card for scroll, so its place in the moved card and its place in scroll must both
  // be redrawn.
  scroll->addSubview(inner);
  label->setHidden(true);
  expectSameAsOneShot(renderer.draw());

  // A new size forces a new 440 by 760 bitmap, which is redrawn in full.
  window->setFrame(Rect(0, 0, 220, 380));
  const Frame& resized = renderer.draw();
  EXPECT_EQ(resized.changed, Rect(0, 0, 440, 760));
  expectSameAsOneShot(resized);
}

// A screen that brings its spinner to the front at every request moves a subview again and again
// between frames, or while nothing draws its parent: what the moved views covered is kept in a
// few records, which still cover all of it.
TEST_F(FrameRendererTest, SubviewsMovedOverAndOverLeaveFewRecordsThatCoverWhereTheyWere) {
  FrameRenderer renderer(window, kScale);
  // The host has no background, so only the moved views mark anything.
  const auto host = std::make_shared<View>(Rect(0, 0, 200, 300));
  window->addSubview(host);
  std::vector<std::shared_ptr<View>> moved;
  Rect covered;
  for (const double x : {10.0, 70.0, 130.0}) {
    moved.push_back(std::make_shared<View>(Rect(x, 240, 40, 40)));
    moved.back()->setBackgroundColor(Color::black());
    host->addSubview(moved.back());
  }
  renderer.draw();
  for (const auto& view : moved) {
    // The three squares cover x 10 to 170 and y 240 to 280.
    covered = platform::ui::unite(covered, view->drawnArea());
  }
  const auto shuffle = [&moved](View& parent) {
    // 10000 moves cycle through the three views in turn.
    for (std::size_t i = 0; i < 10000; ++i) {
      parent.bringSubviewToFront(moved[i % moved.size()]);
    }
  };

  // Outside any window nothing takes the records.
  host->removeFromSuperview();
  shuffle(*host);
  const auto records = host->takeRemovedAreas();
  // However many moves were made, the records stay no more numerous than the subviews.
  EXPECT_LE(records.size(), host->subviews().size());
  Rect recorded;
  for (const auto& record : records) {
    recorded = platform::ui::unite(recorded, record.area);
  }
  // The few records together still cover exactly where the views were.
  EXPECT_EQ(recorded, covered);

  // Drawn: the records are what the frame redraws once the views are gone.
  window->addSubview(host);
  renderer.draw();
  shuffle(*host);
  for (const auto& view : moved) {
    view->removeFromSuperview();
  }
  const Frame& frame = renderer.draw();
  // Once the views are removed, the draw covers exactly their old squares, in pixels.
  EXPECT_EQ(frame.changed, pixelsCovering(covered, kScale));
  expectSameAsOneShot(frame);
}

}  // namespace
}  // namespace platform::render
