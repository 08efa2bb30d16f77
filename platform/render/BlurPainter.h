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
  // What a blur read below it, blurred, before it is mixed with what lies there at the view's
  // strength. Kept while the blur fades, it is mixed again at each new strength: a fading blur
  // costs a composite, not a blur.
  struct Blurred {
    // The region blurred at a fraction (1 / factor) of its size, as the blur made it.
    SurfacePtr small;
    int factor = 1;
    // The same grown to the region's size, made when it is first mixed in whole pixels.
    SurfacePtr grown;
    // The region, in the device pixels of the picture drawn.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };

  // Blurs the pixels of the context's target below `rect` (user coordinates) and tints them;
  // `strength` (the view's alpha) blends the result with what was there. With `kept`, the
  // blurred pixels are taken from it when it holds those of the same region, else kept in it.
  // True when the pixels below were read and blurred.
  static bool draw(cairo_t* context, const platform::ui::Rect& rect,
                   std::optional<platform::ui::BlurEffectStyle> style, double strength,
                   Blurred* kept = nullptr);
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
  // The pixels of `region` of `target` blurred by `radius` (in pixels); `x` and `y` are left to
  // the caller.
  static Blurred blurRegion(cairo_surface_t* target, const PixelRect& region, double radius);
  // `blurred` over `region` of the context's target, mixed with what is there by `strength`.
  static void mix(cairo_t* context, cairo_surface_t* target, const PixelRect& region,
                  Blurred& blurred, double strength);
  // The same, in the target's pixels, where the context's clip is whole pixels (a list of
  // rectangles) of a target with alpha; false elsewhere.
  static bool mixPixels(cairo_t* context, cairo_surface_t* target, const PixelRect& region,
                        Blurred& blurred, double strength);
};

}  // namespace platform::render
