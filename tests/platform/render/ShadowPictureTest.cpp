#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/FrameRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShadowPainter.h"
#include "platform/ui/Window.h"

namespace platform::render {
namespace {

using platform::ui::Color;
using platform::ui::Rect;
using platform::ui::View;

// A window with one shadowed card, as the toasts and popovers cast them.
struct ShadowedCard {
  ShadowedCard() {
    card->setBackgroundColor(Color::whiteColor());
    card->layer().cornerRadius = 10;
    card->layer().shadowOpacity = 0.8;
    card->layer().shadowRadius = 6;
    card->layer().shadowOffset = {4, 4};
    window->addSubview(card);
  }
  std::shared_ptr<platform::ui::Window> window =
      std::make_shared<platform::ui::Window>(Rect(0, 0, 120, 80));
  std::shared_ptr<View> card = std::make_shared<View>(Rect(20, 20, 60, 30));
};

// A shadow's picture is kept between pictures: a shadow that differs in anything a pixel shows
// must never be drawn from the picture of another.
TEST(ShadowPictureTest, AKeptShadowIsNeverTheDrawingOfAnother) {
  struct Case {
    std::string name;
    std::function<void(ShadowedCard&, double& scale)> change;
  };
  const std::vector<Case> cases{
      {"colour",
       [](ShadowedCard& s, double&) { s.card->layer().shadowColor = Color::rgba(1, 0, 0, 1); }},
      {"opacity", [](ShadowedCard& s, double&) { s.card->layer().shadowOpacity = 0.3; }},
      {"radius", [](ShadowedCard& s, double&) { s.card->layer().shadowRadius = 12; }},
      {"offset",
       [](ShadowedCard& s, double&) {
         s.card->layer().shadowOffset = {-3, 2};
       }},
      {"corner", [](ShadowedCard& s, double&) { s.card->layer().cornerRadius = 2; }},
      {"size", [](ShadowedCard& s, double&) { s.card->setFrame(Rect(20, 20, 64, 30)); }},
      {"a fraction of a pixel over",
       [](ShadowedCard& s, double&) { s.card->setFrame(Rect(20.25, 20.5, 60, 30)); }},
      {"a whole pixel over (the same picture, elsewhere)",
       [](ShadowedCard& s, double&) { s.card->setFrame(Rect(31, 27, 60, 30)); }},
      {"scale", [](ShadowedCard&, double& scale) { scale = 1.5; }},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    ShadowPainter::clearCache();
    ShadowedCard shadowed;
    Renderer::render(*shadowed.window, 2);  // keeps the first shadow's picture
    double scale = 2;
    test.change(shadowed, scale);
    const auto fromKept = Renderer::render(*shadowed.window, scale);
    ShadowPainter::clearCache();
    const auto drawnAnew = Renderer::render(*shadowed.window, scale);
    ASSERT_EQ(fromKept.width(), drawnAnew.width());
    EXPECT_TRUE(fromKept.bytes() == drawnAnew.bytes());
  }
}

// A glide puts a shadow at another fraction of a pixel on every frame, which is another picture:
// however long the glide, what is kept stays within the limits, or memory would grow each frame.
TEST(ShadowPictureTest, AGlideKeepsNoMoreShadowPicturesThanTheLimits) {
  struct Case {
    std::string name;
    Rect card;
    double scale;
    int frames;
  };
  const std::vector<Case> cases{
      {"a toast's shadow: the number of pictures binds", Rect(20, 20, 60, 30), 2, 40},
      // About 4 MB a picture.
      {"a shadow larger than the screen: their bytes bind", Rect(-450, -450, 1000, 1000), 1, 6},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    ShadowPainter::clearCache();
    ShadowedCard shadowed;
    FrameRenderer frames(shadowed.window, test.scale);
    // The most pictures kept at any frame, and the most bytes while more than one was: the newest
    // is kept whatever its size.
    std::size_t pictures = 0;
    std::size_t bytes = 0;
    for (int frame = 0; frame < test.frames; ++frame) {
      // A step no whole number of frames brings back to the same fraction of a pixel.
      shadowed.card->setFrame(Rect(test.card.minX() + frame * 0.1234,
                                   test.card.minY() + frame * 0.0567, test.card.width(),
                                   test.card.height()));
      frames.draw();
      const auto kept = ShadowPainter::kept();
      pictures = std::max(pictures, kept.pictures);
      bytes = std::max(bytes, kept.pictures > 1 ? kept.bytes : 0);
    }
    EXPECT_LE(pictures, ShadowPainter::kMaxKeptPictures);
    EXPECT_LE(bytes, ShadowPainter::kMaxKeptBytes);
    // The pictures are kept at all: a limit of none would pass the checks above.
    EXPECT_GE(pictures, 2u);
  }
  ShadowPainter::clearCache();
}

}  // namespace
}  // namespace platform::render
