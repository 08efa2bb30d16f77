#pragma once

#include <cmath>
#include <optional>

#include "platform/render/CairoHandles.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

namespace platform::render {

// Fills, rounded outlines, lines and gradients of a view's layer, in the view's own coordinates.
//
// Any geometry is safe to hand over: the drawing library overflows or spins on coordinates far
// beyond the picture (a frame or radius of 1e20), so every shape is cut to the part of it the
// picture can show before it reaches the library, and shapes with values that are not finite
// are skipped.
class ShapePainter {
 public:
  // Sets the current path to `rect` with corners of `radius` (cut to half the shorter side),
  // cut to what the context can show; false (and no path) when nothing of it shows.
  // Without rounded corners (see rounds) the path is a plain rectangle.
  static bool roundedRect(cairo_t* context, const platform::ui::Rect& rect, double radius);
  // Whether corners of `radius` round a rect off; without, it is drawn and clipped as a plain
  // rectangle, which the library treats apart from any other shape.
  static bool rounds(double radius) { return std::isfinite(radius) && radius > 0; }
  static void setColor(cairo_t* context, const platform::ui::Color& color);
  static void fill(cairo_t* context, const platform::ui::Rect& rect, double radius,
                   const platform::ui::Color& color);
  // A line of `width` just inside the rounded rect, as a layer's border lies.
  static void border(cairo_t* context, const platform::ui::Rect& rect, double radius, double width,
                     const platform::ui::Color& color);
  // A straight line with round ends.
  static void line(cairo_t* context, platform::ui::Point from, platform::ui::Point to, double width,
                   const platform::ui::Color& color);
  // A sub-layer's colour, or its gradient from startPoint to endPoint.
  static void sublayer(cairo_t* context, const platform::ui::Layer::Sublayer& sublayer);

  // The part of user space the context's picture covers, whatever the clip leaves of it.
  static platform::ui::Rect visibleRect(cairo_t* context);
  // Whether every number of `rect` is finite and within the range the library can place.
  static bool isDrawable(const platform::ui::Rect& rect);
  static bool isDrawable(platform::ui::Point point);

  // Beyond this many points from the origin nothing can land in a picture of at most
  // Renderer::kMaxPixels pixels at any sane scale, while the library still computes exactly.
  static constexpr double kFarAway = 1e7;
};

}  // namespace platform::render
