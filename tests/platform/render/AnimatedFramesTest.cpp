#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Pixels.h"
#include "platform/foundation/RunLoop.h"
#include "platform/packs/ActivityOverlay.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Driver.h"

namespace platform::render {
namespace animated_frames {

using platform::ui::Bitmap;
using platform::ui::Color;
using platform::ui::Pixel;
using platform::ui::Rect;
using platform::ui::View;
using platform::ui::ViewAnimation;

constexpr double kScale = 2;
// A game's frames, a whole number of which make a quarter second.
constexpr double kFrame = 1.0 / 64;

Rect united(const Rect& a, const Rect& b) {
  const double x0 = std::min(a.minX(), b.minX());
  const double y0 = std::min(a.minY(), b.minY());
  return Rect(x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0);
}

bool holds(const Rect& outer, const Rect& inner) {
  return inner.width() == 0 || (inner.minX() >= outer.minX() && inner.minY() >= outer.minY() &&
                                inner.maxX() <= outer.maxX() && inner.maxY() <= outer.maxY());
}

int differingPixels(const Bitmap& a, const Bitmap& b) {
  if (a.width() != b.width() || a.height() != b.height()) {
    return a.width() * a.height() + 1;
  }
  int differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      differing += a.pixelAt(x, y) == b.pixelAt(x, y) ? 0 : 1;
    }
  }
  return differing;
}

// A game's window (white) under a clear overlay as large as it, holding a red launcher: what the
// kit lays over a game.
class AnimatedFramesTest : public testing::Test {
 public:
  void SetUp() override {
    platform::ui::testing::Driver::resetPlatform();
    root->view()->setBackgroundColor(Color::whiteColor());
    window->setRootViewController(root);
    overlay->setBackgroundColor(Color::clear());
    launcher->setBackgroundColor(Color::rgba(1, 0, 0, 1));
    overlay->addSubview(launcher);
    window->addSubview(overlay);
  }
  void TearDown() override { platform::ui::testing::Driver::resetPlatform(); }

  // The pixel at a point of the window, in the kept picture.
  Pixel keptAt(double x, double y) const {
    return renderer.frame().bitmap.pixelAt(static_cast<int>(x * kScale),
                                           static_cast<int>(y * kScale));
  }

  // One frame of a game: the loop's turn, then the draw, which must be what a renderer drawing
  // the whole window at that moment draws: no pixel of an earlier frame left behind.
  const Frame& nextFrame(double seconds = kFrame) {
    RunLoop::main().advance(seconds);
    const Frame& frame = renderer.draw();
    FrameRenderer whole(window, kScale);
    EXPECT_EQ(differingPixels(frame.bitmap, whole.draw().bitmap), 0)
        << "at " << RunLoop::main().now() << " s";
    return frame;
  }

  // Once every animation has ended: the model's picture, and nothing more to draw.
  void expectAtRest() {
    EXPECT_EQ(differingPixels(nextFrame().bitmap, Renderer::render(*window, kScale)), 0);
    EXPECT_EQ(renderer.draw().changed.width(), 0);
    EXPECT_EQ(nextFrame().changed.width(), 0) << "nothing marked after the end";
  }

  std::shared_ptr<platform::ui::Window> window =
      std::make_shared<platform::ui::Window>(Rect(0, 0, 200, 400));
  std::shared_ptr<platform::ui::ViewController> root =
      std::make_shared<platform::ui::ViewController>();
  std::shared_ptr<View> overlay = std::make_shared<View>(Rect(0, 0, 200, 400));
  std::shared_ptr<View> launcher = std::make_shared<View>(Rect(100, 300, 20, 20));
  FrameRenderer renderer{window, kScale};
};

bool isRed(Pixel p) {
  return p.red > 240 && p.green < 15 && p.blue < 15;
}
bool isWhite(Pixel p) {
  return p.red > 240 && p.green > 240 && p.blue > 240;
}
// Red over white at about half strength.
bool isHalfRed(Pixel p) {
  return p.red > 240 && p.green > 100 && p.green < 155 && p.green == p.blue;
}

TEST_F(AnimatedFramesTest, FadesGlidesAndResizesAreDrawnAsTheyRunOverNoMoreThanWhatMoves) {
  struct Case {
    std::string name;
    std::function<void(AnimatedFramesTest&)> change;
    // Where the launcher lies before and after: all a frame may redraw.
    Rect before;
    Rect after;
    // What the kept picture shows half way, at a point, and what the model's picture shows there.
    ui::Point middle;
    std::function<bool(Pixel)> halfWay;
    std::function<bool(Pixel)> model;
  };
  const std::vector<Case> cases{
      {"the overlay fades out",
       [](AnimatedFramesTest& t) { t.overlay->setAlpha(0); },
       Rect(100, 300, 20, 20),
       Rect(100, 300, 20, 20),
       {110, 310},
       isHalfRed,
       isWhite},
      {"the launcher glides to the edge",
       [](AnimatedFramesTest& t) { t.launcher->setFrame(Rect(0, 300, 20, 20)); },
       Rect(100, 300, 20, 20),
       Rect(0, 300, 20, 20),
       {55, 310},
       isRed,
       isWhite},
      {"the launcher grows",
       [](AnimatedFramesTest& t) { t.launcher->setFrame(Rect(100, 300, 60, 20)); },
       Rect(100, 300, 20, 20),
       Rect(100, 300, 60, 20),
       {150, 310},
       isWhite,
       isRed},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    overlay->setAlpha(1);
    launcher->setFrame(Rect(100, 300, 20, 20));
    renderer.draw();
    ViewAnimation::animate(0.25, [&] { test.change(*this); });
    const Rect allowed = pixelsCovering(united(test.before, test.after), kScale);
    for (int frame = 1; frame <= 16; ++frame) {
      const Frame& drawn = nextFrame();
      // The last step of the fade lies below what shows.
      if (frame < 16) {
        EXPECT_GT(drawn.changed.width(), 0) << "frame " << frame << " shows nothing new";
      }
      EXPECT_TRUE(holds(allowed, drawn.changed)) << "frame " << frame;
      if (frame == 8) {
        EXPECT_TRUE(test.halfWay(keptAt(test.middle.x, test.middle.y)));
        const Bitmap model = Renderer::render(*window, kScale);
        EXPECT_TRUE(test.model(model.pixelAt(static_cast<int>(test.middle.x * kScale),
                                             static_cast<int>(test.middle.y * kScale))))
            << "a still picture shows the model";
      }
    }
    expectAtRest();
  }
}

TEST_F(AnimatedFramesTest, AFadingBlurWeakensAsTheFadeRuns) {
  const auto blur = std::make_shared<platform::ui::VisualEffectView>(
      platform::ui::BlurEffectStyle::Dark, Rect(80, 280, 60, 60));
  window->addSubview(blur);
  const Bitmap strong = renderer.draw().bitmap;
  ViewAnimation::animate(0.25, [&] { blur->setAlpha(0); });
  const Bitmap none = Renderer::render(*window, kScale);
  const Bitmap& halfWay = nextFrame(0.125).bitmap;
  EXPECT_GT(differingPixels(halfWay, strong), 0);
  EXPECT_GT(differingPixels(halfWay, none), 0);
  nextFrame(0.125);
  expectAtRest();
}

TEST_F(AnimatedFramesTest, AScreenPresentedWithAnimationRisesFromTheBottomAndGoesBackDown) {
  renderer.draw();
  auto screen = std::make_shared<platform::ui::ViewController>();
  screen->view()->setBackgroundColor(Color::rgba(0, 0, 1, 1));
  root->presentViewController(screen, true);
  const auto isBlue = [](Pixel p) { return p.blue > 240 && p.red < 15 && p.green < 15; };
  // Half way through the transition the screen's top edge is at the middle of the window.
  const double half = platform::ui::ViewController::kTransitionDuration / 2;
  nextFrame(half);
  EXPECT_TRUE(isWhite(keptAt(100, 190)));
  EXPECT_TRUE(isBlue(keptAt(100, 210)));
  nextFrame(half);
  EXPECT_TRUE(isBlue(keptAt(100, 10)));
  expectAtRest();

  screen->dismissViewController(true);
  EXPECT_EQ(screen->view()->superview(), nullptr) << "the model has it gone at once";
  nextFrame(half);
  EXPECT_TRUE(isWhite(keptAt(100, 190)));
  EXPECT_TRUE(isBlue(keptAt(100, 210)));
  nextFrame(half);
  expectAtRest();
  EXPECT_TRUE(isWhite(keptAt(100, 390)));
}

// A screen that leaves or comes back without animation shows where it is at once, whatever slide
// it left unfinished.
TEST_F(AnimatedFramesTest, AScreenPresentedOrDismissedAtOnceEndsTheSlideItLeftUnfinished) {
  struct Case {
    std::string name;
    // Leaves the screen in the middle of a slide and takes it out of the window at once.
    std::function<void(const std::shared_ptr<platform::ui::ViewController>&)> interrupt;
  };
  const double third = platform::ui::ViewController::kTransitionDuration / 3;
  const std::vector<Case> cases{
      {"dismissed at once while rising",
       [&](const auto& screen) {
         root->presentViewController(screen, true);
         nextFrame(third);
         screen->dismissViewController(false);
       }},
      {"presented at once while sliding away, dismissed at once again",
       [&](const auto& screen) {
         root->presentViewController(screen, false);
         screen->dismissViewController(true);
         nextFrame(third);
         root->presentViewController(screen, false);
         nextFrame();
         screen->dismissViewController(false);
       }},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    auto screen = std::make_shared<platform::ui::ViewController>();
    screen->view()->setBackgroundColor(Color::rgba(0, 0, 1, 1));
    renderer.draw();
    const Bitmap game = Renderer::render(*window, kScale);
    test.interrupt(screen);
    EXPECT_EQ(differingPixels(nextFrame().bitmap, game), 0) << "the game, nothing of the screen";
    root->presentViewController(screen, false);
    EXPECT_EQ(differingPixels(nextFrame().bitmap, Renderer::render(*window, kScale)), 0)
        << "the screen at rest";
    screen->dismissViewController(false);
    expectAtRest();
  }
}

TEST_F(AnimatedFramesTest, ARunningSpinnerTurnsAStepAtATimeAndAStillPictureShowsItAtRest) {
  const auto spinner = platform::ui::ActivityOverlay::show(root->view());
  renderer.draw();
  const Bitmap still = Renderer::render(*window, kScale);
  const Rect area = pixelsCovering(spinner->frame(), kScale);
  Bitmap previous = renderer.frame().bitmap;
  // Between the steps' edges from here on.
  constexpr double kStep = platform::ui::ActivityIndicatorView::kStepSeconds;
  EXPECT_EQ(nextFrame(kStep / 2).changed.width(), 0);
  for (int step = 1; step <= 12; ++step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(nextFrame(kStep / 4).changed.width(), 0) << "nothing to draw within a step";
    const Frame& turned = nextFrame(kStep * 3 / 4);
    EXPECT_TRUE(holds(area, turned.changed));
    EXPECT_GT(differingPixels(turned.bitmap, previous), 0);
    previous = turned.bitmap;
    EXPECT_EQ(differingPixels(Renderer::render(*window, kScale), still), 0);
  }
  EXPECT_EQ(differingPixels(previous, still), 0) << "a whole turn a second";
  platform::ui::ActivityOverlay::hide(root->view());
  expectAtRest();
}

TEST_F(AnimatedFramesTest, ASpinnerStartedBeforeItIsInAWindowTurnsOnceItIs) {
  // A card that shows its busy spinner before it is put over the game.
  const auto card = std::make_shared<View>(Rect(0, 0, 200, 200));
  const auto spinner = platform::ui::ActivityOverlay::show(card);
  ASSERT_TRUE(spinner->isAnimating());
  constexpr double kStep = platform::ui::ActivityIndicatorView::kStepSeconds;
  RunLoop::main().advance(kStep * 3 / 2);
  overlay->addSubview(card);
  renderer.draw();
  const Rect area = pixelsCovering(spinner->frame(), kScale);
  Bitmap previous = renderer.frame().bitmap;
  for (int step = 1; step <= 3; ++step) {
    SCOPED_TRACE(step);
    const Frame& turned = nextFrame(kStep);
    EXPECT_TRUE(holds(area, turned.changed));
    EXPECT_GT(differingPixels(turned.bitmap, previous), 0) << "the head spoke moved on";
    previous = turned.bitmap;
  }
}

}  // namespace animated_frames
}  // namespace platform::render
