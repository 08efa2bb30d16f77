#pragma once

#include <optional>

#include "platform/render/CairoHandles.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/VisualEffectView.h"

namespace platform::render {

// A blur view's look: what lies below it, blurred, under the tint of its style.
class BlurPainter {
 public:
  // Blurs the pixels of the context's target below `rect` (user coordinates) and tints them;
  // `strength` (the view's alpha) blends the result with what was there.
  static void draw(cairo_t* context, const platform::ui::Rect& rect,
                   std::optional<platform::ui::BlurEffectStyle> style, double strength);
  // The tint over the blurred pixels; nothing without a style.
  static std::optional<platform::ui::Color> tint(
      std::optional<platform::ui::BlurEffectStyle> style);

 private:
  // A rect in the pixels of a surface, its device offset included.
  struct PixelRect {
    int x;
    int y;
    int width;
    int height;
  };
  // `radius` in pixels.
  static void blurRegion(cairo_t* context, cairo_surface_t* target, const PixelRect& region,
                         double radius, double strength);
};

}  // namespace platform::render
