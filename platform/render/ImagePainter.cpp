#include "platform/render/ImagePainter.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/render/SurfaceCache.h"

namespace platform::render {

using platform::ui::ContentMode;
using platform::ui::Rect;

cairo_surface_t* ImagePainter::surfaceOf(const platform::ui::Image& image) {
  const auto& bitmap = image.bitmap();
  if (!bitmap) {
    return nullptr;
  }
  auto [found, inserted] = held_.try_emplace(bitmap.get());
  if (inserted) {
    found->second = SurfaceCache::shared().surfaceFor(bitmap);
  }
  return found->second.get();
}

namespace {

// No pixel shows less of a picture than this share of it, along either axis.
constexpr double kSmallestDrawnPixels = 1.0 / 1024;

// Where the pixels of `from` land to fill `to`, as the context's matrix followed by the part's
// own scale; nullopt when no pixel would show it or cairo could not invert it. A matrix cairo
// refuses puts the context in an error it never leaves, and everything drawn after would be blank.
std::optional<cairo_matrix_t> partMatrix(cairo_t* context, const Rect& from, const Rect& to) {
  cairo_matrix_t matrix;
  cairo_get_matrix(context, &matrix);
  cairo_matrix_translate(&matrix, to.minX(), to.minY());
  cairo_matrix_scale(&matrix, to.width() / from.width(), to.height() / from.height());
  double width = from.width();
  double height = from.height();
  cairo_matrix_transform_distance(&matrix, &width, &height);
  if (!(std::abs(width) >= kSmallestDrawnPixels && std::abs(height) >= kSmallestDrawnPixels)) {
    return std::nullopt;
  }
  cairo_matrix_t inverse = matrix;
  if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS ||
      !std::isfinite(inverse.xx + inverse.yx + inverse.xy + inverse.yy + inverse.x0 + inverse.y0)) {
    return std::nullopt;
  }
  return matrix;
}

}  // namespace

void ImagePainter::drawPart(cairo_t* context, cairo_surface_t* surface, const Rect& from,
                            const Rect& to) {
  if (!(from.width() > 0 && from.height() > 0 && to.width() > 0 && to.height() > 0)) {
    return;
  }
  const auto matrix = partMatrix(context, from, to);
  if (!matrix) {
    return;
  }
  const SavedState saved(context);
  cairo_rectangle(context, to.minX(), to.minY(), to.width(), to.height());
  cairo_clip(context);
  cairo_set_matrix(context, &*matrix);
  cairo_set_source_surface(context, surface, -from.minX(), -from.minY());
  cairo_pattern_set_extend(cairo_get_source(context), CAIRO_EXTEND_PAD);
  cairo_paint(context);
}

// Nine parts: the corners keep their size, the edges stretch along one axis, the middle along
// both. Tiling images stretch as well.
void ImagePainter::drawCapped(cairo_t* context, cairo_surface_t* surface,
                              const platform::ui::Image& image, const Rect& rect) {
  const double scale = image.scale();
  const double pw = cairo_image_surface_get_width(surface);
  const double ph = cairo_image_surface_get_height(surface);
  const auto caps = image.capInsets();
  // Caps in pixels of the file and in points of the target, each cut to what fits.
  const double left = std::clamp(caps.left, 0.0, rect.width() / 2);
  const double right = std::clamp(caps.right, 0.0, rect.width() - left);
  const double top = std::clamp(caps.top, 0.0, rect.height() / 2);
  const double bottom = std::clamp(caps.bottom, 0.0, rect.height() - top);
  const double sourceX[] = {0, std::min(left * scale, pw), std::max(pw - right * scale, 0.0), pw};
  const double sourceY[] = {0, std::min(top * scale, ph), std::max(ph - bottom * scale, 0.0), ph};
  const double targetX[] = {rect.minX(), rect.minX() + left, rect.maxX() - right, rect.maxX()};
  const double targetY[] = {rect.minY(), rect.minY() + top, rect.maxY() - bottom, rect.maxY()};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      drawPart(context, surface,
               Rect(sourceX[column], sourceY[row], sourceX[column + 1] - sourceX[column],
                    sourceY[row + 1] - sourceY[row]),
               Rect(targetX[column], targetY[row], targetX[column + 1] - targetX[column],
                    targetY[row + 1] - targetY[row]));
    }
  }
}

void ImagePainter::draw(cairo_t* context, const platform::ui::Image& image, const Rect& rect,
                        ContentMode mode) {
  cairo_surface_t* surface = surfaceOf(image);
  if (!surface || rect.width() <= 0 || rect.height() <= 0) {
    return;
  }
  const double pw = cairo_image_surface_get_width(surface);
  const double ph = cairo_image_surface_get_height(surface);
  const Rect whole(0, 0, pw, ph);
  if (image.isResizable()) {
    drawCapped(context, surface, image, rect);
    return;
  }
  const double scale = image.scale() > 0 ? image.scale() : 1;
  const double width = pw / scale;
  const double height = ph / scale;
  switch (mode) {
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
      const double sx = rect.width() / width;
      const double sy = rect.height() / height;
      const double s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
      const Rect placed(rect.midX() - width * s / 2, rect.midY() - height * s / 2, width * s,
                        height * s);
      const SavedState saved(context);
      cairo_rectangle(context, rect.minX(), rect.minY(), rect.width(), rect.height());
      cairo_clip(context);
      drawPart(context, surface, whole, placed);
      return;
    }
    case ContentMode::Center:
      drawPart(context, surface, whole,
               Rect(rect.midX() - width / 2, rect.midY() - height / 2, width, height));
      return;
    default:
      drawPart(context, surface, whole, rect);
      return;
  }
}

}  // namespace platform::render
