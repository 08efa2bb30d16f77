#include "platform/render/ShapePainter.h"

#include <algorithm>
#include <cmath>

namespace platform::render {

using platform::ui::Color;
using platform::ui::Rect;

void ShapePainter::roundedRect(cairo_t* context, const Rect& rect, double radius) {
  cairo_new_path(context);
  const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
  if (r <= 0) {
    cairo_rectangle(context, rect.minX(), rect.minY(), rect.width(), rect.height());
    return;
  }
  constexpr double kQuarter = M_PI / 2;
  cairo_arc(context, rect.maxX() - r, rect.minY() + r, r, -kQuarter, 0);
  cairo_arc(context, rect.maxX() - r, rect.maxY() - r, r, 0, kQuarter);
  cairo_arc(context, rect.minX() + r, rect.maxY() - r, r, kQuarter, 2 * kQuarter);
  cairo_arc(context, rect.minX() + r, rect.minY() + r, r, 2 * kQuarter, 3 * kQuarter);
  cairo_close_path(context);
}

void ShapePainter::setColor(cairo_t* context, const Color& color) {
  cairo_set_source_rgba(context, color.red, color.green, color.blue, color.alpha);
}

void ShapePainter::fill(cairo_t* context, const Rect& rect, double radius, const Color& color) {
  if (color.alpha <= 0 || rect.width() <= 0 || rect.height() <= 0) {
    return;
  }
  roundedRect(context, rect, radius);
  setColor(context, color);
  cairo_fill(context);
}

void ShapePainter::border(cairo_t* context, const Rect& rect, double radius, double width,
                          const Color& color) {
  if (width <= 0 || color.alpha <= 0 || rect.width() <= 0 || rect.height() <= 0) {
    return;
  }
  // The outer edge of the line is the layer's edge: stroke along a path inset by half the width.
  const double half = std::min(width, std::min(rect.width(), rect.height())) / 2;
  roundedRect(context,
              Rect(rect.minX() + half, rect.minY() + half, rect.width() - 2 * half,
                   rect.height() - 2 * half),
              std::max(radius - half, 0.0));
  setColor(context, color);
  cairo_set_line_width(context, 2 * half);
  cairo_stroke(context);
}

void ShapePainter::sublayer(cairo_t* context, const platform::ui::Layer::Sublayer& sublayer) {
  const Rect& frame = sublayer.frame;
  if (frame.width() <= 0 || frame.height() <= 0) {
    return;
  }
  if (sublayer.backgroundColor) {
    fill(context, frame, 0, *sublayer.backgroundColor);
  }
  const auto& colors = sublayer.gradientColors;
  if (colors.empty()) {
    return;
  }
  const auto at = [&frame](platform::ui::Point unit) {
    return platform::ui::Point{frame.minX() + unit.x * frame.width(),
                               frame.minY() + unit.y * frame.height()};
  };
  const auto start = at(sublayer.startPoint);
  const auto end = at(sublayer.endPoint);
  PatternPtr gradient(cairo_pattern_create_linear(start.x, start.y, end.x, end.y));
  // Evenly spaced stops, as a gradient layer without explicit locations spreads its colours.
  const double last = colors.size() > 1 ? static_cast<double>(colors.size() - 1) : 1;
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const Color& c = colors[i];
    cairo_pattern_add_color_stop_rgba(gradient.get(), static_cast<double>(i) / last, c.red, c.green,
                                      c.blue, c.alpha);
  }
  cairo_rectangle(context, frame.minX(), frame.minY(), frame.width(), frame.height());
  cairo_set_source(context, gradient.get());
  cairo_fill(context);
}

}  // namespace platform::render
