#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Pixels.h"
#include "RandomRepaint.h"
#include "platform/foundation/RunLoop.h"
#include "platform/render/BlurPainter.h"
#include "platform/render/CairoHandles.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShapePainter.h"
#include "platform/render/SurfaceConversion.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Driver.h"

namespace platform::render {
namespace kept_fade {

using platform::ui::Color;
using platform::ui::Label;
using platform::ui::Rect;
using platform::ui::View;
using platform::ui::ViewAnimation;

// A view whose content is a stripe, counting how often it is drawn (measured or painted).
class CountedView : public View {
 public:
  using View::View;
  std::string className() const override { return "CountedView"; }
  bool draw(platform::ui::Painter& painter, const Rect& bounds) const override {
    ++draws;
    painter.fill(Rect(2, 2, bounds.width() - 4, 3), 1.5, Color::rgba(0.9, 0.3, 0.1, 1));
    return true;
  }
  mutable int draws = 0;
};

// A popover over a game, as the kit shows its panel: the game's picture below, a blur over the
// whole window, and a card with rounded corners, a shadow and content of its own on it.
class FadingScreen {
 public:
  static constexpr double kScale = 2;
  static constexpr double kFrame = 1.0 / 32;
  static inline const Rect kWholeWindow{0, 0, 120, 240};

  FadingScreen() {
    platform::ui::testing::Driver::resetPlatform();
    game->setBackgroundColor(Color::rgba(0, 0.6, 0.3, 1));
    gameTitle->setText("Level 3");
    card->setBackgroundColor(Color::whiteColor());
    card->layer().cornerRadius = 12;
    card->layer().borderWidth = 1;
    card->layer().borderColor = Color::rgba(0.2, 0.2, 0.2, 1);
    card->layer().shadowOpacity = 0.5;
    card->layer().shadowRadius = 6;
    name->setText("PLAYER ONE");
    header->setBackgroundColor(Color::rgba(0.1, 0.6, 0.2, 1));
    window->addSubview(game);
    window->addSubview(gameTitle);
    window->addSubview(popover);
    popover->addSubview(blur);
    popover->addSubview(card);
    card->addSubview(header);
    header->addSubview(name);
    card->addSubview(counted);
  }
  ~FadingScreen() { platform::ui::testing::Driver::resetPlatform(); }

  // The pixels where `frame` differs from a picture of the same moment drawn whole.
  int differsFromWhole(const Frame& frame) {
    FrameRenderer whole(window, kScale);
    return RandomRepaint::compare(frame.bitmap, whole.draw().bitmap, 0).pixels;
  }

  std::shared_ptr<platform::ui::Window> window =
      std::make_shared<platform::ui::Window>(kWholeWindow);
  std::shared_ptr<View> game = std::make_shared<View>(Rect(10, 10, 40, 40));
  std::shared_ptr<Label> gameTitle = std::make_shared<Label>(Rect(60, 10, 55, 20));
  std::shared_ptr<View> popover = std::make_shared<View>(kWholeWindow);
  std::shared_ptr<platform::ui::VisualEffectView> blur =
      std::make_shared<platform::ui::VisualEffectView>(platform::ui::BlurEffectStyle::Dark,
                                                       kWholeWindow);
  std::shared_ptr<View> card = std::make_shared<View>(Rect(10, 40, 100, 160));
  std::shared_ptr<View> header = std::make_shared<View>(Rect(0, 0, 100, 30));
  std::shared_ptr<Label> name = std::make_shared<Label>(Rect(6, 6, 88, 18));
  std::shared_ptr<CountedView> counted = std::make_shared<CountedView>(Rect(6, 40, 88, 24));
};

TEST(KeptFadeTest, AFadeShowsWhatItDrewAtItsFirstFrameAndEveryFrameIsTheWholePictureOfItsMoment) {
  struct Case {
    std::string name;
    // Starts the fade (a quarter second).
    std::function<void(FadingScreen&)> start;
    // Before frame `changeAt` (none when 0), a change the frame must draw.
    int changeAt = 0;
    std::function<void(FadingScreen&)> change;
    // What the frames after the first of the fade take from what they kept: the card's content
    // is not drawn, the blur reads nothing below it.
    bool cardKept = false;
    bool blurKept = false;
  };
  const auto fadeOut = [](FadingScreen& s) {
    ViewAnimation::animate(0.25, [&] {
      s.card->setAlpha(0);
      s.blur->setAlpha(0);
    });
  };
  const std::vector<Case> cases{
      {"the card fades out",
       [](FadingScreen& s) { ViewAnimation::animate(0.25, [&] { s.card->setAlpha(0); }); },
       0,
       {},
       true,
       false},
      {"the card fades in",
       [](FadingScreen& s) {
         ViewAnimation::performWithoutAnimation([&] { s.card->setAlpha(0); });
         ViewAnimation::animate(0.25, [&] { s.card->setAlpha(1); });
       },
       0,
       {},
       true,
       false},
      {"the blur fades out",
       [](FadingScreen& s) { ViewAnimation::animate(0.25, [&] { s.blur->setAlpha(0); }); },
       0,
       {},
       false,
       true},
      {"the card and the blur fade out together", fadeOut, 0, {}, true, true},
      {"the card's content changes as it fades", fadeOut, 4,
       [](FadingScreen& s) { s.name->setText("PLAYER TWO"); }, true, true},
      {"the card moves as it fades", fadeOut, 4,
       [](FadingScreen& s) { s.card->setFrame(Rect(10, 44, 100, 160)); }, true, true},
      {"the game below the blur changes as it fades", fadeOut, 4,
       [](FadingScreen& s) { s.game->setBackgroundColor(Color::rgba(0.8, 0.1, 0.1, 1)); }, true,
       true},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    FadingScreen screen;
    FrameRenderer renderer(screen.window, FadingScreen::kScale);
    renderer.draw();
    test.start(screen);
    // Whether the card showed in part at the last frame: drawn into a group then.
    bool cardWasFaded = false;
    for (int frame = 1; frame <= 9; ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      if (frame == test.changeAt) {
        test.change(screen);
      }
      RunLoop::main().advance(FadingScreen::kFrame);
      const int drawsBefore = screen.counted->draws;
      const Frame& drawn = renderer.draw();
      const int draws = screen.counted->draws - drawsBefore;
      EXPECT_EQ(screen.differsFromWhole(drawn), 0);
      const double cardAlpha =
          ViewAnimation::presentationAlpha(*screen.card, ViewAnimation::presentationTime());
      const bool cardFaded = cardAlpha >= 0.01 && cardAlpha < 1;
      const bool changed = frame == test.changeAt;
      if (test.cardKept && cardWasFaded && cardFaded && !changed) {
        EXPECT_EQ(draws, 0) << "the card's content was drawn again";
      }
      if (test.blurKept && frame > 1 && frame < 8 && !changed) {
        EXPECT_EQ(renderer.work().blurs, 0) << "the blur read what lies below it again";
      }
      cardWasFaded = cardFaded;
    }
    // At rest: the still picture, and nothing more to draw.
    RunLoop::main().advance(FadingScreen::kFrame);
    EXPECT_EQ(RandomRepaint::compare(renderer.draw().bitmap,
                                     Renderer::render(*screen.window, FadingScreen::kScale), 0)
                  .pixels,
              0);
    EXPECT_EQ(renderer.draw().changed.width(), 0);
  }
}

// What lies below a blur: hard edges, text-like stripes and translucent parts, `scale` pixels per
// point.
SurfacePtr pictureBelow(double scale) {
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(60 * scale),
                                                static_cast<int>(40 * scale)));
  const ContextPtr context(cairo_create(surface.get()));
  cairo_scale(context.get(), scale, scale);
  cairo_set_source_rgba(context.get(), 0.2, 0.5, 0.8, 0.6);
  cairo_paint(context.get());
  cairo_set_source_rgba(context.get(), 1, 0.2, 0.1, 1);
  cairo_rectangle(context.get(), 6, 4, 25.5, 17);
  cairo_fill(context.get());
  for (int stripe = 0; stripe < 8; ++stripe) {
    cairo_set_source_rgba(context.get(), 0.1 * stripe, 0.9, 0.2, 0.3 + 0.08 * stripe);
    cairo_rectangle(context.get(), 20 + 4 * stripe, 12, 1.5, 20);
    cairo_fill(context.get());
  }
  return surface;
}

SurfacePtr copyOf(cairo_surface_t* surface) {
  SurfacePtr copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                             cairo_image_surface_get_width(surface),
                                             cairo_image_surface_get_height(surface)));
  const ContextPtr context(cairo_create(copy.get()));
  cairo_set_source_surface(context.get(), surface, 0, 0);
  cairo_set_operator(context.get(), CAIRO_OPERATOR_SOURCE);
  cairo_paint(context.get());
  return copy;
}

TEST(KeptFadeTest, AFadingBlurMixesWhatItKeptAsTheDrawingLibraryMixesTheBlurThroughItsStrength) {
  const auto style = platform::ui::BlurEffectStyle::Dark;
  const Rect rect(4, 3, 50, 30);
  // Strengths a fade passes through, and one just below a step of the drawing library's mask.
  const std::vector<double> strengths{1, 0.999, 0.75, 0.5, 100 / 256.0 - 1e-6, 0.3, 0.1, 0.02};
  for (const double scale : {1.0, 2.0}) {
    const SurfacePtr below = pictureBelow(scale);
    BlurPainter::Blurred kept;
    {
      const SurfacePtr first = copyOf(below.get());
      const ContextPtr context(cairo_create(first.get()));
      cairo_scale(context.get(), scale, scale);
      ASSERT_TRUE(BlurPainter::draw(context.get(), rect, style, 1, &kept));
    }
    ASSERT_TRUE(kept.small);
    for (const double strength : strengths) {
      SCOPED_TRACE("scale " + std::to_string(scale) + ", strength " + std::to_string(strength));
      const SurfacePtr mixed = copyOf(below.get());
      {
        const ContextPtr context(cairo_create(mixed.get()));
        cairo_scale(context.get(), scale, scale);
        EXPECT_FALSE(BlurPainter::draw(context.get(), rect, style, strength, &kept))
            << "read the pixels below again";
      }
      // The blurred picture scaled up through a mask of the strength, then the tint: the blur as
      // the drawing library paints it.
      const SurfacePtr painted = copyOf(below.get());
      {
        const ContextPtr context(cairo_create(painted.get()));
        cairo_rectangle(context.get(), kept.x, kept.y, kept.width, kept.height);
        cairo_clip(context.get());
        cairo_save(context.get());
        cairo_translate(context.get(), kept.x, kept.y);
        cairo_scale(context.get(), kept.factor, kept.factor);
        cairo_set_source_surface(context.get(), kept.small.get(), 0, 0);
        cairo_pattern_set_extend(cairo_get_source(context.get()), CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(cairo_get_source(context.get()), CAIRO_FILTER_BILINEAR);
        cairo_set_operator(context.get(), CAIRO_OPERATOR_SOURCE);
        cairo_paint_with_alpha(context.get(), strength);
        cairo_restore(context.get());
        cairo_scale(context.get(), scale, scale);
        const auto tint = *BlurPainter::tint(style);
        ShapePainter::fill(context.get(), rect, 0,
                           {tint.red, tint.green, tint.blue, tint.alpha * strength});
      }
      EXPECT_EQ(RandomRepaint::compare(SurfaceConversion::toBitmap(mixed.get()),
                                       SurfaceConversion::toBitmap(painted.get()), 0)
                    .pixels,
                0);
    }
  }
}

// What a fade keeps is the picture of what the fading views draw, however many rows its first
// frame redrew: a small view fading while something far above it changes, or many small views
// down the window fading together, keep small pictures, and every frame is still the whole one.
TEST(KeptFadeTest, AFadeKeepsPicturesOnlyAsLargeAsWhatTheFadingViewsDraw) {
  struct Case {
    std::string name;
    int dots;
    bool changeAbove;
  };
  const std::vector<Case> cases{
      {"a dot at the bottom fades as a view at the top changes", 1, true},
      {"eight dots down the window fade together", 8, false},
  };
  constexpr double kScale = 2;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    platform::ui::testing::Driver::resetPlatform();
    const auto window = std::make_shared<platform::ui::Window>(Rect(0, 0, 200, 400));
    window->setBackgroundColor(Color::rgba(0.1, 0.4, 0.2, 1));
    const auto top = std::make_shared<View>(Rect(10, 10, 180, 20));
    top->setBackgroundColor(Color::whiteColor());
    window->addSubview(top);
    std::vector<std::shared_ptr<View>> dots;
    for (int i = 0; i < test.dots; ++i) {
      dots.push_back(std::make_shared<View>(Rect(20 + 20 * i, 376 - 45 * i, 12, 12)));
      dots.back()->setBackgroundColor(Color::rgba(0.9, 0.7, 0.1, 1));
      dots.back()->layer().cornerRadius = 6;
      dots.back()->layer().shadowOpacity = 0.5;
      dots.back()->layer().shadowRadius = 3;
      window->addSubview(dots.back());
    }
    FrameRenderer renderer(window, kScale);
    renderer.draw();
    ViewAnimation::animate(0.25, [&] {
      for (const auto& dot : dots) {
        dot->setAlpha(0);
      }
    });
    if (test.changeAbove) {
      top->setBackgroundColor(Color::rgba(0.8, 0.1, 0.1, 1));
    }
    std::size_t drawn = 0;
    for (const auto& dot : dots) {
      // Whole pixels, and the few an edge's smoothing may reach on each side.
      const Rect area = dot->drawnArea();
      drawn += static_cast<std::size_t>((area.width() * kScale + 6) * (area.height() * kScale + 6));
    }
    for (int frame = 1; frame <= 4; ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      RunLoop::main().advance(1.0 / 32);
      const Frame& shown = renderer.draw();
      FrameRenderer whole(window, kScale);
      EXPECT_EQ(RandomRepaint::compare(shown.bitmap, whole.draw().bitmap, 0).pixels, 0);
      EXPECT_GT(renderer.keptFadePixels(), 0u) << "the fade keeps its picture";
      EXPECT_LE(renderer.keptFadePixels(), drawn) << "kept the rows redrawn, not the views";
    }
    platform::ui::testing::Driver::resetPlatform();
  }
}

}  // namespace kept_fade
}  // namespace platform::render
