#pragma once

#include <cstddef>

#include "platform/render/CairoHandles.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace platform::render {

// A layer's shadow: a few widening rings of the shape, softening its edge. Drawing the rings
// costs a dozen fills of the whole shape, so the picture of each shadow is kept (a few dozen,
// the ones drawn last) and painted in one go while the shadow stays as it is on the screen: a
// toast shown for three seconds is drawn once, not on every frame that redraws a part of it.
class ShadowPainter {
 public:
  // The pictures kept at most, and their bytes (but for the newest, kept whatever its size): a
  // glide puts a shadow at another fraction of a pixel each frame, which is another picture.
  static constexpr std::size_t kMaxKeptPictures = 32;
  static constexpr std::size_t kMaxKeptBytes = std::size_t{16} * 1024 * 1024;
  struct Kept {
    std::size_t pictures = 0;
    std::size_t bytes = 0;
  };

  // What the shadow looks like, in the view's own coordinates.
  struct Shadow {
    platform::ui::Rect shape;
    double cornerRadius = 0;
    double radius = 0;
    platform::ui::Size offset;
    platform::ui::Color color;
    double opacity = 0;

    bool operator==(const Shadow&) const = default;
  };

  // Draws `shadow` through `context`, which covers at most `area` (user space).
  static void draw(cairo_t* context, const Shadow& shadow, const platform::ui::Rect& area);
  // Forgets the kept pictures (tests start clean).
  static void clearCache();
  // What is kept now.
  static Kept kept();

 private:
  static void drawRings(cairo_t* context, const Shadow& shadow);
};

}  // namespace platform::render
