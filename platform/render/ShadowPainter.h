#pragma once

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

 private:
  static void drawRings(cairo_t* context, const Shadow& shadow);
};

}  // namespace platform::render
