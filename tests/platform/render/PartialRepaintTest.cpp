#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RandomRepaint.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Window.h"

namespace platform::render {
namespace {

using platform::ui::Color;
using platform::ui::Rect;
using platform::ui::View;

constexpr double kPartScale = 2;

std::shared_ptr<View> filled(const Rect& frame, const Color& color) {
  auto view = std::make_shared<View>(frame);
  view->setBackgroundColor(color);
  return view;
}

// Small changes whose repaint, clipped to what changed, once drew something else than the whole
// picture does.
TEST(PartialRepaintTest, ASmallChangeRepaintsWhatTheWholePictureHolds) {
  struct Case {
    std::string name;
    // Fills the window and returns the change.
    std::function<std::function<void()>(View& window)> build;
  };
  const std::vector<Case> cases{
      {"a view inside the rounded-off corner of a card that clips",
       [](View& window) {
         auto card = filled(Rect(10, 10, 100, 100), Color::whiteColor());
         card->layer().cornerRadius = 30;
         card->setClipsToBounds(true);
         auto inside = filled(Rect(2, 2, 2, 2), Color::blueColor());
         card->addSubview(inside);
         window.addSubview(card);
         return [inside] { inside->setBackgroundColor(Color::redColor()); };
       }},
      {"a rounded edge the side of the change cuts through",
       [](View& window) {
         auto card = filled(Rect(10, 10, 100, 60), Color::blueColor());
         card->layer().cornerRadius = 25;
         window.addSubview(card);
         auto small = filled(Rect(17, 15, 3, 3), Color::rgba(1, 0, 0, 0.3));
         window.addSubview(small);
         return [small] { small->setBackgroundColor(Color::rgba(0, 1, 0, 0.3)); };
       }},
      {"a sublayer below its view, the view moved",
       [](View& window) {
         auto view = filled(Rect(20, 20, 40, 20), Color::blueColor());
         platform::ui::Layer::Sublayer underline;
         underline.frame = Rect(0, 22, 40, 3);
         underline.backgroundColor = Color::redColor();
         view->layer().sublayers.push_back(underline);
         window.addSubview(view);
         return [view] { view->setFrame(Rect(50, 60, 40, 20)); };
       }},
      {"a bordered view clipping with its far edge between pixels",
       [](View& window) {
         // Its bottom edge lies half a pixel into a row far below the change.
         auto card = filled(Rect(10, 10, 100, 70.25), Color::white(0.6));
         card->setClipsToBounds(true);
         card->layer().borderWidth = 4.25;
         card->layer().borderColor = Color::rgba(0, 0.3, 0.9, 0.6);
         auto small = filled(Rect(20, 2, 10, 6), Color::redColor());
         card->addSubview(small);
         window.addSubview(card);
         return [small] { small->setBackgroundColor(Color::greenColor()); };
       }},
      {"a faded view whose first drawing lies far above the change",
       [](View& window) {
         auto faded = std::make_shared<View>(Rect(0, 0, 120, 90));
         faded->setAlpha(0.9);
         faded->addSubview(filled(Rect(10, 5, 100, 10), Color::blueColor()));
         auto badge = filled(Rect(20, 60, 30, 10), Color::redColor());
         badge->layer().cornerRadius = 1.75;
         faded->addSubview(badge);
         window.addSubview(faded);
         return [badge] { badge->setBackgroundColor(Color::rgba(0.1, 0.1, 0.1, 0.3)); };
       }},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const auto window = std::make_shared<platform::ui::Window>(Rect(0, 0, 120, 90));
    window->setBackgroundColor(Color::white(0.9));
    const auto change = test.build(*window);
    FrameRenderer renderer(window, kPartScale);
    renderer.draw();
    change();
    const Frame& frame = renderer.draw();
    // Only what changed was drawn again.
    EXPECT_LT(frame.changed.width(), frame.bitmap.width());
    const auto difference =
        RandomRepaint::compare(frame.bitmap, Renderer::render(*window, kPartScale), 0);
    EXPECT_EQ(difference.pixels, 0) << "first at " << difference.x << "," << difference.y;
  }
}

// Trees and edits that once left the kept picture apart from the whole one.
TEST(PartialRepaintTest, SeedsThatOnceDifferedKeepTheWholePicture) {
  constexpr int kFrames = 20;
  struct Seed {
    std::string fault;
    std::uint32_t seed;
    double scale;
    // Resampled between pixels, a picture drawn in part may round apart by one level.
    int tolerance;
    // Whether the seed's edits bring views to the front and put them back at an index; the
    // seeds found without those edits keep the trees and edits they were found with.
    bool reorders = false;
    // Drawn up to the frame where it differed, for the seeds that differed early or late.
    int frames = kFrames;
  };
  const std::vector<Seed> seeds{
      {"rounded corners capped by the clip", 6, 2, 0},
      {"a sublayer beyond its view", 2, 2, 0},
      {"a blur reading the last frame's pixels beside it", 39, 2, 0},
      {"edges cut at the sides of the damage", 4, 1, 0},
      {"edges cut at the sides of the damage", 12, 2, 0},
      {"a blur at a fractional scale: the damage never stopped growing", 3, 1.5, 1},
      {"a kept blur picture cut again by the soft edge of its container's clip", 19, 2, 0},
      {"an edge's start moved by the cut across the top of the redrawn rows", 125, 2, 0},
      {"a view taken from under a blur placed above it when its next sibling moved", 1481, 2, 0},
      {"a view taken from under a blur placed above it when its next sibling moved", 456, 1, 0,
       true},
      {"a view taken from under a blur placed above it when its next sibling moved", 456, 2, 0,
       true},
      {"a clip's bottom edge between pixels below the redrawn rows", 11, 1, 0, true, 16},
      {"a clip's top edge between pixels above the redrawn rows", 153, 1, 0, true, 11},
      {"a clip's edge between pixels beyond the redrawn rows", 545, 1, 0, true, 6},
      {"a clip's edge between pixels beyond the redrawn rows", 777, 1, 0, true, 15},
      {"a clip's edge between pixels beyond the redrawn rows", 955, 1, 0, true, 4},
      {"a clip's edge between pixels beyond the redrawn rows", 1061, 1, 0, true, 1},
      {"a clip's edge between pixels beyond the redrawn rows", 1101, 1, 0, true, 4},
      {"a clip's edge between pixels beyond the redrawn rows", 1387, 1, 0, true, 2},
      {"a clip's edge between pixels beyond the redrawn rows", 1469, 1, 0, true, 6},
      {"a faded group copied into, what lands in it first lying above the redrawn rows", 500, 2, 0,
       true, 21},
      {"a clip's edge between pixels beyond the redrawn rows", 1248, 1, 0, false, 8},
      {"a clip's edge between pixels beyond the redrawn rows", 1428, 1, 0, false, 7},
      {"a faded group copied into, what lands in it first lying beyond the redrawn rows", 699, 1, 0,
       false, 12},
      {"a faded group copied into, what lands in it first lying beyond the redrawn rows", 864, 1, 0,
       false, 17},
      {"a faded group copied into, what lands in it first lying beyond the redrawn rows", 864, 2, 0,
       false, 15},
      {"a faded group copied into, what lands in it first lying beyond the redrawn rows", 1349, 1,
       0, false, 1},
  };
  for (const auto& seed : seeds) {
    SCOPED_TRACE(seed.fault);
    const auto failed = RandomRepaint::check(seed.seed, seed.scale, seed.frames, seed.tolerance,
                                             {.pictures = true, .reorders = seed.reorders});
    EXPECT_FALSE(failed) << *failed;
  }
}

TEST(PartialRepaintTest, RandomTreesAndEditsKeepTheWholePicture) {
  constexpr std::uint32_t kSeed = 2026;
  constexpr int kFrames = 60;
  for (const double scale : {1.0, 2.0}) {
    const auto failed = RandomRepaint::check(kSeed, scale, kFrames, 0);
    EXPECT_FALSE(failed) << *failed;
  }
  // At a fractional scale every edge falls between pixels, and a part may round apart from the
  // whole by one level; pictures, resampled as well, by a level or two more: they are left out.
  const auto failed = RandomRepaint::check(kSeed, 1.5, kFrames, 1, {.pictures = false});
  EXPECT_FALSE(failed) << *failed;
}

// A view fading through the frames, composited from the picture kept at the first frame of its
// fade while the edits change the tree around it, below it and inside it; and the trees that once
// left such a picture apart from the whole one.
TEST(PartialRepaintTest, RandomTreesWithAViewFadingKeepTheWholePicture) {
  struct Seed {
    std::string fault;
    std::uint32_t seed;
    double scale;
    // The seeds found before edits reordered views are checked with the edits they were found
    // with.
    bool reorders = true;
  };
  const std::vector<Seed> seeds{
      {"", 2026, 1},
      {"", 2026, 2},
      {"a blur mixed again what it read with its own shadow, which fades with it", 9, 2, false},
      {"a blur mixed again what it read with its own shadow, which fades with it", 28, 1, false},
  };
  constexpr int kFrames = 60;
  for (const auto& seed : seeds) {
    SCOPED_TRACE(seed.fault);
    const auto failed = RandomRepaint::check(seed.seed, seed.scale, kFrames, 0,
                                             {.reorders = seed.reorders, .fading = true});
    EXPECT_FALSE(failed) << *failed;
  }
}

}  // namespace
}  // namespace platform::render
