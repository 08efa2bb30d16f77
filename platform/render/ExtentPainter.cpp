#include "platform/render/ExtentPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/ShapePainter.h"
#include "platform/render/TextPainter.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace platform::render {

using platform::ui::Rect;

Rect ExtentPainter::unite(const Rect& a, const Rect& b) {
  return platform::ui::unite(a, b);
}

Rect ExtentPainter::intersect(const Rect& a, const Rect& b) {
  const double x0 = std::max(a.minX(), b.minX());
  const double y0 = std::max(a.minY(), b.minY());
  const double x1 = std::min(a.maxX(), b.maxX());
  const double y1 = std::min(a.maxY(), b.maxY());
  if (!(x1 > x0) || !(y1 > y0)) {
    return Rect(a.origin, {});
  }
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

void ExtentPainter::add(const Rect& rect) {
  // What the drawing library cannot place is not drawn (the painters skip or cut it).
  if (ShapePainter::isDrawable(rect)) {
    extent_ = unite(extent_, rect);
  }
}

void ExtentPainter::fill(const Rect& rect, double /*cornerRadius*/,
                         const platform::ui::Color& /*color*/) {
  add(rect);
}

void ExtentPainter::border(const Rect& rect, double /*cornerRadius*/, double /*width*/,
                           const platform::ui::Color& /*color*/) {
  // Inside the rect.
  add(rect);
}

void ExtentPainter::line(platform::ui::Point from, platform::ui::Point to, double width,
                         const platform::ui::Color& /*color*/) {
  // Round ends reach half the width beyond each end.
  const double half = std::isfinite(width) ? std::abs(width) / 2 : 0;
  add(Rect(std::min(from.x, to.x) - half, std::min(from.y, to.y) - half,
           std::abs(to.x - from.x) + 2 * half, std::abs(to.y - from.y) + 2 * half));
}

void ExtentPainter::text(const Text& text) {
  add(TextPainter::inkArea(context_, text));
}

double ExtentPainter::textWidth(std::string_view text, const platform::ui::Font& font) {
  return TextPainter::width(context_, text, font);
}

void ExtentPainter::image(const platform::ui::Image& image, const Rect& rect,
                          platform::ui::ContentMode mode) {
  add(rect);
  // Centred at its own size, a picture larger than its view reaches beyond it; every other mode
  // stays inside the rect.
  if (mode == platform::ui::ContentMode::Center && !image.isResizable()) {
    const auto size = image.size();
    add(Rect(std::floor(rect.midX() - size.width / 2) - 1,
             std::floor(rect.midY() - size.height / 2) - 1, std::ceil(size.width) + 2,
             std::ceil(size.height) + 2));
  }
}

void ExtentPainter::blur(const Rect& rect, std::optional<platform::ui::BlurEffectStyle> /*style*/,
                         double /*strength*/) {
  add(rect);
}

void ExtentPainter::view(const platform::ui::View& view, platform::ui::Point origin) {
  if (!subtree_) {
    return;
  }
  const Rect extent = subtree_(view);
  add(Rect(extent.minX() + origin.x - view.frame().minX(),
           extent.minY() + origin.y - view.frame().minY(), extent.width(), extent.height()));
}

}  // namespace platform::render
