#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Pixels.h"
#include "RandomRepaint.h"
#include "platform/foundation/RunLoop.h"
#include "platform/packs/Toast.h"
#include "platform/render/ExtentPainter.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"

namespace platform::render {
namespace {

using platform::ui::Color;
using platform::ui::Label;
using platform::ui::Rect;
using platform::ui::View;

// A screen as the kit shows its popovers: the game's picture below, a blur over the whole
// window, a card on the blur (its subview) and a button bar over it (a later sibling). The blur's
// picture is kept: what changes above it costs its own area, what changes below it the blur's.
class BlurredScreen {
 public:
  static constexpr double kScale = 2;
  static inline const Rect kWholeWindow{0, 0, 200, 400};

  BlurredScreen() {
    RunLoop::main().useManualClock();
    platform::ui::Toast::resetForTesting();
    window->setBackgroundColor(Color::whiteColor());
    game->setBackgroundColor(Color::rgba(0, 0.6, 0, 1));
    gameTitle->setText("Game");
    card->setBackgroundColor(Color::whiteColor());
    card->layer().cornerRadius = 8;
    field->setText("name");
    field->setBackgroundColor(Color::white(0.95));
    bar->setBackgroundColor(Color::rgba(0.2, 0.2, 0.8, 1));
    window->addSubview(game);
    window->addSubview(gameTitle);
    window->addSubview(blur);
    blur->addSubview(card);
    card->addSubview(field);
    window->addSubview(bar);
  }
  ~BlurredScreen() {
    platform::ui::Toast::resetForTesting();
    RunLoop::main().reset();
  }

  // How many pixels of the kept picture differ from the one-shot picture of the same window.
  int differing(const Frame& frame) {
    const platform::ui::Bitmap once = Renderer::render(*window, kScale);
    if (frame.bitmap.width() != once.width() || frame.bitmap.height() != once.height()) {
      return -1;
    }
    int count = 0;
    for (int y = 0; y < once.height(); ++y) {
      for (int x = 0; x < once.width(); ++x) {
        count += frame.bitmap.pixelAt(x, y) == once.pixelAt(x, y) ? 0 : 1;
      }
    }
    return count;
  }

  std::shared_ptr<platform::ui::Window> window =
      std::make_shared<platform::ui::Window>(kWholeWindow);
  std::shared_ptr<View> game = std::make_shared<View>(Rect(20, 40, 60, 60));
  std::shared_ptr<Label> gameTitle = std::make_shared<Label>(Rect(100, 40, 80, 30));
  std::shared_ptr<platform::ui::VisualEffectView> blur =
      std::make_shared<platform::ui::VisualEffectView>(platform::ui::BlurEffectStyle::Light,
                                                       kWholeWindow);
  std::shared_ptr<View> card = std::make_shared<View>(Rect(20, 120, 160, 160));
  std::shared_ptr<Label> field = std::make_shared<Label>(Rect(10, 10, 140, 30));
  std::shared_ptr<View> bar = std::make_shared<View>(Rect(20, 300, 160, 40));
};

TEST(KeptBlurTest, ChangesAboveTheBlurCostTheirAreaAndChangesBelowItRedrawItWhole) {
  struct Case {
    std::string name;
    // Makes the change and returns the area (in points) the frame must redraw.
    std::function<Rect(BlurredScreen&)> change;
  };
  const std::vector<Case> cases{
      {"text typed into a field on the blur",
       [](BlurredScreen& t) {
         t.field->setText("name1");
         return Rect(30, 130, 140, 30);
       }},
      {"a sibling over the blur moved",
       [](BlurredScreen& t) {
         t.bar->setFrame(Rect(20, 310, 160, 40));
         return Rect(20, 300, 160, 50);
       }},
      {"a view added over the blur",
       [](BlurredScreen& t) {
         const auto added = std::make_shared<View>(Rect(30, 200, 20, 20));
         added->setBackgroundColor(Color::black());
         t.card->addSubview(added);
         return Rect(50, 320, 20, 20);
       }},
      {"a toast over the blur",
       [](BlurredScreen& t) {
         const auto toast = platform::ui::Toast::show(t.window, "Saved", 2);
         const Rect frame = toast->frame();
         // The box and its shadow (radius 6, offset 4, 4).
         return Rect(frame.minX(), frame.minY(), frame.width() + 7, frame.height() + 7);
       }},
      {"the game's picture below the blur recoloured",
       [](BlurredScreen& t) {
         t.game->setBackgroundColor(Color::rgba(0.8, 0, 0, 1));
         return BlurredScreen::kWholeWindow;
       }},
      {"the game's title below the blur taken away",
       [](BlurredScreen& t) {
         t.gameTitle->removeFromSuperview();
         return BlurredScreen::kWholeWindow;
       }},
      {"a view of the game brought over the blur",
       [](BlurredScreen& t) {
         t.window->bringSubviewToFront(t.game);
         return BlurredScreen::kWholeWindow;
       }},
      {"the blur weakened",
       [](BlurredScreen& t) {
         t.blur->setAlpha(0.5);
         return BlurredScreen::kWholeWindow;
       }},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    BlurredScreen fixture;
    FrameRenderer renderer(fixture.window, BlurredScreen::kScale);
    renderer.draw();
    // A change above the blur first: the blur's picture is kept from here on.
    fixture.bar->setBackgroundColor(Color::rgba(0.3, 0.3, 0.8, 1));
    renderer.draw();
    const Rect expected = test.change(fixture);
    const Frame& frame = renderer.draw();
    EXPECT_EQ(frame.changed, pixelsCovering(expected, BlurredScreen::kScale));
    EXPECT_EQ(fixture.differing(frame), 0);
  }
}

TEST(KeptBlurTest, AToastGoingAwayOverTheBlurRedrawsOnlyWhereItWas) {
  BlurredScreen screen;
  FrameRenderer renderer(screen.window, BlurredScreen::kScale);
  const auto toast = platform::ui::Toast::show(screen.window, "Đăng nhập thành công", 3);
  renderer.draw();
  const Rect where = toast->frame();
  RunLoop::main().advance(3.5);
  ASSERT_EQ(toast->superview(), nullptr);
  const Frame& frame = renderer.draw();
  EXPECT_EQ(frame.changed,
            pixelsCovering(Rect(where.minX(), where.minY(), where.width() + 7, where.height() + 7),
                           BlurredScreen::kScale));
  EXPECT_EQ(screen.differing(frame), 0);
}

TEST(KeptBlurTest, ABlurInAFadedContainerKeepsItsPictureAndFadesWithIt) {
  BlurredScreen screen;
  // The popover fading in: its blur draws into the container's group.
  const auto popover = std::make_shared<View>(BlurredScreen::kWholeWindow);
  screen.blur->removeFromSuperview();
  popover->addSubview(screen.blur);
  screen.window->insertSubview(popover, 2);
  popover->setAlpha(0.6);
  FrameRenderer renderer(screen.window, BlurredScreen::kScale);
  renderer.draw();
  screen.field->setText("other");
  const Frame& above = renderer.draw();
  // Within the card: the field and its text.
  const Rect card = pixelsCovering(Rect(20, 120, 160, 160), BlurredScreen::kScale);
  EXPECT_GT(above.changed.width(), 0);
  EXPECT_EQ(ExtentPainter::unite(card, above.changed), card);
  EXPECT_EQ(screen.differing(above), 0);
  popover->setAlpha(0.9);
  const Frame& faded = renderer.draw();
  EXPECT_EQ(faded.changed, pixelsCovering(BlurredScreen::kWholeWindow, BlurredScreen::kScale));
  EXPECT_EQ(screen.differing(faded), 0);
}

TEST(KeptBlurTest, ViewsTakenAwayKeepTheirPlaceAmongTheirSiblings) {
  BlurredScreen screen;
  const auto over = std::make_shared<View>(Rect(150, 350, 20, 20));
  over->setBackgroundColor(Color::black());
  screen.window->addSubview(over);
  auto top = std::make_shared<View>(Rect(120, 360, 20, 20));
  top->setBackgroundColor(Color::black());
  screen.window->addSubview(top);
  const auto under = std::make_shared<View>(Rect(150, 10, 20, 20));
  under->setBackgroundColor(Color::black());
  screen.window->insertSubview(under, 2);  // between the game's title and the blur
  FrameRenderer renderer(screen.window, BlurredScreen::kScale);
  renderer.draw();

  // The view above `over` goes too: `over` lay above the blur all the same.
  over->removeFromSuperview();
  top->removeFromSuperview();
  top.reset();
  const Frame& overGone = renderer.draw();
  EXPECT_EQ(overGone.changed, pixelsCovering(Rect(120, 350, 50, 30), BlurredScreen::kScale));
  EXPECT_EQ(screen.differing(overGone), 0);

  // The title lay just below `under`, which goes in the same frame: the title was below the
  // blur all the same.
  screen.gameTitle->removeFromSuperview();
  under->removeFromSuperview();
  const Frame& bothGone = renderer.draw();
  EXPECT_EQ(bothGone.changed, pixelsCovering(BlurredScreen::kWholeWindow, BlurredScreen::kScale));
  EXPECT_EQ(screen.differing(bothGone), 0);
}

// A view taken away from under a blur was part of the blur's kept picture, wherever its siblings
// go before the next frame: the picture is drawn again without it.
TEST(KeptBlurTest, AViewTakenAwayFromUnderABlurLeavesItsPictureWhateverItsSiblingsDoNext) {
  struct Case {
    std::string name;
    // What happens to the sibling that lay just above the view taken away.
    std::function<void(View& window, std::shared_ptr<View>& next, View& over)> then;
  };
  const std::vector<Case> cases{
      {"brought to the front",
       [](View& window, std::shared_ptr<View>& next, View&) { window.bringSubviewToFront(next); }},
      {"taken away and released",
       [](View&, std::shared_ptr<View>& next, View&) {
         next->removeFromSuperview();
         next.reset();
       }},
      {"taken away and kept",
       [](View&, std::shared_ptr<View>& next, View&) { next->removeFromSuperview(); }},
      {"moved into a view over the blur",
       [](View&, std::shared_ptr<View>& next, View& over) { over.addSubview(next); }},
      {"put back above the blur",
       [](View& window, std::shared_ptr<View>& next, View&) { window.insertSubview(next, 2); }},
  };
  constexpr double kScale = 1;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const auto window = std::make_shared<platform::ui::Window>(Rect(0, 0, 120, 90));
    window->setBackgroundColor(Color::whiteColor());
    // The blur covers `taken` and not `next`, so `next` going changes nothing below the blur.
    const auto taken = std::make_shared<View>(Rect(10, 10, 30, 25));
    taken->setBackgroundColor(Color::rgba(0.9, 0.1, 0.1, 1));
    auto next = std::make_shared<View>(Rect(70, 60, 40, 20));
    next->setBackgroundColor(Color::rgba(0.1, 0.1, 0.9, 1));
    const auto blur = std::make_shared<platform::ui::VisualEffectView>(
        platform::ui::BlurEffectStyle::Light, Rect(0, 0, 60, 50));
    const auto over = std::make_shared<View>(Rect(60, 50, 60, 40));
    for (const auto& view : std::vector<std::shared_ptr<View>>{taken, next, blur, over}) {
      window->addSubview(view);
    }
    FrameRenderer renderer(window, kScale);
    renderer.draw();

    taken->removeFromSuperview();
    test.then(*window, next, *over);
    const Frame& frame = renderer.draw();
    const auto difference =
        RandomRepaint::compare(frame.bitmap, Renderer::render(*window, kScale), 0);
    EXPECT_EQ(difference.pixels, 0) << "by up to " << difference.levels << " levels";
  }
}

}  // namespace
}  // namespace platform::render
