#pragma once

#include "platform/render/CairoHandles.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

namespace platform::render {

// Fills, rounded outlines and gradients of a view's layer, in the view's own coordinates.
class ShapePainter {
 public:
  // Sets the current path to `rect` with corners of `radius` (cut to half the shorter side).
  static void roundedRect(cairo_t* context, const platform::ui::Rect& rect, double radius);
  static void setColor(cairo_t* context, const platform::ui::Color& color);
  static void fill(cairo_t* context, const platform::ui::Rect& rect, double radius,
                   const platform::ui::Color& color);
  // A line of `width` just inside the rounded rect, as a layer's border lies.
  static void border(cairo_t* context, const platform::ui::Rect& rect, double radius, double width,
                     const platform::ui::Color& color);
  // A sub-layer's colour, or its gradient from startPoint to endPoint.
  static void sublayer(cairo_t* context, const platform::ui::Layer::Sublayer& sublayer);
};

}  // namespace platform::render
