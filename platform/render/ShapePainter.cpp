#include "platform/render/ShapePainter.h"

#include <algorithm>
#include <cmath>

namespace platform::render {

using platform::ui::Color;
using platform::ui::Point;
using platform::ui::Rect;

namespace {

// Room kept around the visible part so that antialiased edges and line ends that just reach
// into the picture are drawn as they would be without the cut.
constexpr double kEdgeRoom = 2;

Rect intersection(const Rect& a, const Rect& b) {
  const double left = std::max(a.minX(), b.minX());
  const double top = std::max(a.minY(), b.minY());
  const double right = std::min(a.maxX(), b.maxX());
  const double bottom = std::min(a.maxY(), b.maxY());
  return Rect(left, top, std::max(right - left, 0.0), std::max(bottom - top, 0.0));
}

Rect outset(const Rect& rect, double by) {
  return Rect(rect.minX() - by, rect.minY() - by, rect.width() + 2 * by, rect.height() + 2 * by);
}

bool finite(const Rect& rect) {
  return std::isfinite(rect.minX()) && std::isfinite(rect.minY()) && std::isfinite(rect.width()) &&
         std::isfinite(rect.height()) && std::isfinite(rect.maxX()) && std::isfinite(rect.maxY());
}

}  // namespace

Rect ShapePainter::visibleRect(cairo_t* context) {
  double x0 = 0;
  double y0 = 0;
  double x1 = 0;
  double y1 = 0;
  // The whole picture, not the clip: a picture redrawn in part is clipped to the part, and the
  // shapes of the part must be cut and capped as in the whole picture, or they differ from it.
  // The context's own target, not a group's, which only covers the clip.
  cairo_surface_t* target = cairo_get_target(context);
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) {
    cairo_clip_extents(context, &x0, &y0, &x1, &y1);
    return Rect(x0, y0, x1 - x0, y1 - y0);
  }
  double offsetX = 0;
  double offsetY = 0;
  cairo_surface_get_device_offset(target, &offsetX, &offsetY);
  x0 = -offsetX;
  y0 = -offsetY;
  x1 = cairo_image_surface_get_width(target) - offsetX;
  y1 = cairo_image_surface_get_height(target) - offsetY;
  // No rotation is ever set: two corners bound the picture in user space.
  cairo_device_to_user(context, &x0, &y0);
  cairo_device_to_user(context, &x1, &y1);
  return Rect(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0));
}

bool ShapePainter::isDrawable(const Rect& rect) {
  return finite(rect) && std::abs(rect.minX()) < kFarAway && std::abs(rect.minY()) < kFarAway;
}

bool ShapePainter::isDrawable(Point point) {
  return std::isfinite(point.x) && std::isfinite(point.y) && std::abs(point.x) < kFarAway &&
         std::abs(point.y) < kFarAway;
}

bool ShapePainter::roundedRect(cairo_t* context, const Rect& rect, double radius) {
  cairo_new_path(context);
  if (!finite(rect) || rect.width() <= 0 || rect.height() <= 0) {
    return false;
  }
  const Rect visible = visibleRect(context);
  // A corner larger than the picture shows as a gentle curve at most: beyond twice the
  // picture's diagonal, a larger radius changes nothing a pixel could show.
  const double most = 2 * std::hypot(visible.width(), visible.height()) + kEdgeRoom;
  double r = rounds(radius) ? radius : 0;
  r = std::clamp(r, 0.0, std::min({rect.width() / 2, rect.height() / 2, most}));
  // Sides far outside the picture move in to just beyond its edge plus the corner's reach:
  // the corners they carry are then out of sight, and every number stays small.
  const Rect cut = intersection(rect, outset(visible, r + kEdgeRoom));
  if (cut.width() <= 0 || cut.height() <= 0) {
    return false;
  }
  r = std::min({r, cut.width() / 2, cut.height() / 2});
  if (r <= 0) {
    cairo_rectangle(context, cut.minX(), cut.minY(), cut.width(), cut.height());
    return true;
  }
  constexpr double kQuarter = M_PI / 2;
  cairo_arc(context, cut.maxX() - r, cut.minY() + r, r, -kQuarter, 0);
  cairo_arc(context, cut.maxX() - r, cut.maxY() - r, r, 0, kQuarter);
  cairo_arc(context, cut.minX() + r, cut.maxY() - r, r, kQuarter, 2 * kQuarter);
  cairo_arc(context, cut.minX() + r, cut.minY() + r, r, 2 * kQuarter, 3 * kQuarter);
  cairo_close_path(context);
  return true;
}

void ShapePainter::setColor(cairo_t* context, const Color& color) {
  cairo_set_source_rgba(context, color.red, color.green, color.blue, color.alpha);
}

void ShapePainter::fill(cairo_t* context, const Rect& rect, double radius, const Color& color) {
  if (!(color.alpha > 0) || !roundedRect(context, rect, radius)) {
    return;
  }
  setColor(context, color);
  cairo_fill(context);
}

void ShapePainter::border(cairo_t* context, const Rect& rect, double radius, double width,
                          const Color& color) {
  if (!(width > 0) || !(color.alpha > 0) || !finite(rect) || rect.width() <= 0 ||
      rect.height() <= 0) {
    return;
  }
  // The ring between the rounded rect and the same inset by the width, filled even-odd: a
  // stroke of a huge width would reach the library uncut.
  const double inset = std::min(width, std::min(rect.width(), rect.height()) / 2);
  const double r = std::isfinite(radius) ? std::max(radius, 0.0) : 0;
  const SavedState saved(context);
  if (!roundedRect(context, rect, r)) {
    return;
  }
  const auto outer = PathPtr(cairo_copy_path(context));
  const Rect inner(rect.minX() + inset, rect.minY() + inset, rect.width() - 2 * inset,
                   rect.height() - 2 * inset);
  const bool hasInner = roundedRect(context, inner, std::max(r - inset, 0.0));
  const auto innerPath = hasInner ? PathPtr(cairo_copy_path(context)) : PathPtr();
  cairo_new_path(context);
  cairo_append_path(context, outer.get());
  if (innerPath) {
    cairo_append_path(context, innerPath.get());
  }
  cairo_set_fill_rule(context, CAIRO_FILL_RULE_EVEN_ODD);
  setColor(context, color);
  cairo_fill(context);
}

void ShapePainter::line(cairo_t* context, Point from, Point to, double width, const Color& color) {
  if (!(width > 0) || !(color.alpha > 0) || !isDrawable(from) || !isDrawable(to)) {
    return;
  }
  const Rect visible = visibleRect(context);
  const SavedState saved(context);
  cairo_new_path(context);
  cairo_move_to(context, from.x, from.y);
  cairo_line_to(context, to.x, to.y);
  // No line is wider than the picture.
  cairo_set_line_width(context,
                       std::min(width, std::hypot(visible.width(), visible.height()) + kEdgeRoom));
  cairo_set_line_cap(context, CAIRO_LINE_CAP_ROUND);
  setColor(context, color);
  cairo_stroke(context);
}

void ShapePainter::sublayer(cairo_t* context, const platform::ui::Layer::Sublayer& sublayer) {
  const Rect& frame = sublayer.frame;
  if (!finite(frame) || frame.width() <= 0 || frame.height() <= 0) {
    return;
  }
  if (sublayer.backgroundColor) {
    fill(context, frame, 0, *sublayer.backgroundColor);
  }
  const auto& colors = sublayer.gradientColors;
  const auto at = [&frame](platform::ui::Point unit) {
    return platform::ui::Point{frame.minX() + unit.x * frame.width(),
                               frame.minY() + unit.y * frame.height()};
  };
  const auto start = at(sublayer.startPoint);
  const auto end = at(sublayer.endPoint);
  if (colors.empty() || !isDrawable(start) || !isDrawable(end)) {
    return;
  }
  PatternPtr gradient(cairo_pattern_create_linear(start.x, start.y, end.x, end.y));
  // Evenly spaced stops, as a gradient layer without explicit locations spreads its colours.
  const double last = colors.size() > 1 ? static_cast<double>(colors.size() - 1) : 1;
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const Color& c = colors[i];
    cairo_pattern_add_color_stop_rgba(gradient.get(), static_cast<double>(i) / last, c.red, c.green,
                                      c.blue, c.alpha);
  }
  if (!roundedRect(context, frame, 0)) {
    return;
  }
  cairo_set_source(context, gradient.get());
  cairo_fill(context);
}

}  // namespace platform::render
