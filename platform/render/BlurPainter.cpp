#include "platform/render/BlurPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/ShapePainter.h"

namespace platform::render {
namespace {

constexpr double kBlurRadius = 10;  // In points.

// One pass of a running-sum box blur over `count` pixels `step` bytes apart; the edge pixels
// repeat beyond the ends.
void boxBlurLine(unsigned char* start, int count, std::ptrdiff_t step, int radius,
                 std::vector<unsigned char>& line) {
  line.resize(static_cast<std::size_t>(count) * 4);
  for (int i = 0; i < count; ++i) {
    std::copy_n(start + i * step, 4, line.begin() + static_cast<std::ptrdiff_t>(i) * 4);
  }
  const auto at = [&line](int i, int lane) {
    return std::uint32_t{line[static_cast<std::size_t>(i) * 4 + static_cast<std::size_t>(lane)]};
  };
  std::uint32_t sum[4];
  for (int lane = 0; lane < 4; ++lane) {
    sum[lane] = static_cast<std::uint32_t>(radius + 1) * at(0, lane);
    for (int i = 1; i <= radius; ++i) {
      sum[lane] += at(std::min(i, count - 1), lane);
    }
  }
  const std::uint32_t window = static_cast<std::uint32_t>(2 * radius + 1);
  for (int i = 0; i < count; ++i) {
    const int added = std::min(i + radius + 1, count - 1);
    const int removed = std::max(i - radius, 0);
    for (int lane = 0; lane < 4; ++lane) {
      start[i * step + lane] = static_cast<unsigned char>((sum[lane] + window / 2) / window);
      sum[lane] += at(added, lane);
      sum[lane] -= at(removed, lane);
    }
  }
}

}  // namespace

std::optional<platform::ui::Color> BlurPainter::tint(
    std::optional<platform::ui::BlurEffectStyle> style) {
  using platform::ui::BlurEffectStyle;
  using platform::ui::Color;
  if (!style) {
    return std::nullopt;
  }
  switch (*style) {
    case BlurEffectStyle::ExtraLight:
      return Color::white(0.97, 0.8);
    case BlurEffectStyle::Light:
      return Color::white(1.0, 0.3);
    case BlurEffectStyle::Dark:
      return Color::white(0.11, 0.73);
  }
  return std::nullopt;
}

void BlurPainter::blurRegion(cairo_t* context, cairo_surface_t* target, const PixelRect& region,
                             double radius, double strength) {
  // Blurred at a fraction of the size and scaled back up: the same look for far less work.
  const int factor = std::clamp(static_cast<int>(radius / 5), 1, 8);
  const int width = (region.width + factor - 1) / factor;
  const int height = (region.height + factor - 1) / factor;
  SurfacePtr small(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(small.get()) != CAIRO_STATUS_SUCCESS) {
    return;
  }
  double offsetX = 0;
  double offsetY = 0;
  cairo_surface_get_device_offset(target, &offsetX, &offsetY);
  // Where the region lies in the target's own coordinates (its device offset taken off).
  const double x = region.x - offsetX;
  const double y = region.y - offsetY;
  // Only the region's own pixels are read: the shrinking filter reaches past the region's edges,
  // where a picture redrawn in part still holds the last frame (views above the blur included),
  // so the region is a picture of its own whose edge pixels repeat beyond it.
  const int bytesPerPixel = 4;
  SurfacePtr own(cairo_image_surface_create_for_data(
      cairo_image_surface_get_data(target) +
          static_cast<std::ptrdiff_t>(region.y) * cairo_image_surface_get_stride(target) +
          static_cast<std::ptrdiff_t>(region.x) * bytesPerPixel,
      cairo_image_surface_get_format(target), region.width, region.height,
      cairo_image_surface_get_stride(target)));
  if (cairo_surface_status(own.get()) != CAIRO_STATUS_SUCCESS) {
    return;
  }
  {
    ContextPtr shrink(cairo_create(small.get()));
    cairo_scale(shrink.get(), 1.0 / factor, 1.0 / factor);
    cairo_set_source_surface(shrink.get(), own.get(), 0, 0);
    cairo_pattern_set_extend(cairo_get_source(shrink.get()), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(shrink.get()), CAIRO_FILTER_GOOD);
    cairo_paint(shrink.get());
  }
  cairo_surface_flush(small.get());
  unsigned char* data = cairo_image_surface_get_data(small.get());
  const int stride = cairo_image_surface_get_stride(small.get());
  const int boxRadius = std::max(1, static_cast<int>(std::lround(radius / factor / 3)));
  std::vector<unsigned char> line;
  // Three box passes come close to a gaussian. Premultiplied pixels blur channel by channel.
  for (int pass = 0; pass < 3; ++pass) {
    for (int row = 0; row < height; ++row) {
      boxBlurLine(data + static_cast<std::ptrdiff_t>(row) * stride, width, 4, boxRadius, line);
    }
    for (int column = 0; column < width; ++column) {
      boxBlurLine(data + static_cast<std::ptrdiff_t>(column) * 4, height, stride, boxRadius, line);
    }
  }
  cairo_surface_mark_dirty(small.get());
  // Painted back through the view's own context, so that the clips of its containers hold.
  // Without a transformation, user space is the target's own coordinates.
  const SavedState saved(context);
  cairo_identity_matrix(context);
  cairo_new_path(context);
  cairo_rectangle(context, x, y, region.width, region.height);
  cairo_clip(context);
  cairo_translate(context, x, y);
  cairo_scale(context, factor, factor);
  cairo_set_source_surface(context, small.get(), 0, 0);
  cairo_pattern_set_extend(cairo_get_source(context), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_BILINEAR);
  // Source through a mask of `strength`: what was there and the blur, mixed in that proportion.
  cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
  cairo_paint_with_alpha(context, strength);
}

void BlurPainter::draw(cairo_t* context, const platform::ui::Rect& rect,
                       std::optional<platform::ui::BlurEffectStyle> style, double strength) {
  strength = std::clamp(strength, 0.0, 1.0);
  if (strength <= 0 || rect.width() <= 0 || rect.height() <= 0) {
    return;
  }
  cairo_surface_t* target = cairo_get_group_target(context);
  if (style && cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE &&
      cairo_image_surface_get_data(target) &&
      (cairo_image_surface_get_format(target) == CAIRO_FORMAT_ARGB32 ||
       cairo_image_surface_get_format(target) == CAIRO_FORMAT_RGB24)) {
    // The view's rect within the clip of its containers, in the target's pixels (no rotation is
    // ever set, so two corners do): nothing outside the clip is read or changed.
    double clipX0 = 0;
    double clipY0 = 0;
    double clipX1 = 0;
    double clipY1 = 0;
    cairo_clip_extents(context, &clipX0, &clipY0, &clipX1, &clipY1);
    double x0 = std::max(rect.minX(), clipX0);
    double y0 = std::max(rect.minY(), clipY0);
    double x1 = std::min(rect.maxX(), clipX1);
    double y1 = std::min(rect.maxY(), clipY1);
    cairo_user_to_device(context, &x0, &y0);
    cairo_user_to_device(context, &x1, &y1);
    double offsetX = 0;
    double offsetY = 0;
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    const int w = cairo_image_surface_get_width(target);
    const int h = cairo_image_surface_get_height(target);
    const auto pixel = [](double at, double offset, int size) {
      return static_cast<int>(std::lround(std::clamp(at + offset, 0.0, static_cast<double>(size))));
    };
    const int left = pixel(x0, offsetX, w);
    const int top = pixel(y0, offsetY, h);
    const int right = pixel(x1, offsetX, w);
    const int bottom = pixel(y1, offsetY, h);
    double radiusX = kBlurRadius;
    double radiusY = 0;
    cairo_user_to_device_distance(context, &radiusX, &radiusY);
    // A blur wider than the region it covers looks the same as one as wide: at a huge scale the
    // radius in pixels would otherwise make every line of the box blur walk that far.
    const double radius = std::min(std::abs(radiusX), static_cast<double>(std::max(w, h)));
    if (right > left && bottom > top && std::isfinite(radius)) {
      cairo_surface_flush(target);
      blurRegion(context, target, {left, top, right - left, bottom - top}, radius, strength);
    }
  }
  if (const auto color = tint(style)) {
    ShapePainter::fill(context, rect, 0,
                       {color->red, color->green, color->blue, color->alpha * strength});
  }
}

}  // namespace platform::render
