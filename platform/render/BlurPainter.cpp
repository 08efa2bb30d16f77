#include "platform/render/BlurPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/ShapePainter.h"

namespace platform::render {
namespace {

// A second copy of a function made for wider vectors where the processor has them, chosen when
// the program starts: a fading blur mixes the whole window again at every frame.
#if defined(__x86_64__) && defined(__GNUC__)
#define ORVEK_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define ORVEK_WIDE_VECTORS
#endif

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

// One row of `blurred` mixed into `pixels` through a mask of `mask` (0 to 255), byte by byte, as
// cairo mixes a scaled picture through a solid mask with its source operator: what is there
// times the rest of the mask, plus the picture times the mask, each product rounded, the sum
// held at 255. Written out so that the compiler makes vector code of it: cairo's own way costs
// several copies of a frame for a blur over the whole window.
ORVEK_WIDE_VECTORS void mixRow(const std::uint8_t* __restrict blurred,
                               std::uint8_t* __restrict pixels, int bytes, std::uint16_t mask) {
  // value * by / 255, rounded: (t + (t >> 8)) >> 8 of t = value * by + 0x80, which is the top
  // half of t * 257. Sixteen bits hold t, and vector code has 16-bit lanes and that top half.
  const auto times = [](std::uint16_t value, std::uint16_t by) {
    const auto t = static_cast<std::uint16_t>(value * by + 0x80);
    return static_cast<std::uint16_t>((static_cast<std::uint32_t>(t) * 257u) >> 16);
  };
  const auto rest = static_cast<std::uint16_t>(255 - mask);
  for (int i = 0; i < bytes; ++i) {
    const auto sum = static_cast<std::uint16_t>(times(blurred[i], mask) + times(pixels[i], rest));
    pixels[i] = static_cast<std::uint8_t>(sum > 255 ? 255 : sum);
  }
}

// `blurred`'s small picture as the context's source, grown by its factor from the context's
// origin, its edge pixels repeated beyond it.
void setGrownSource(cairo_t* context, const BlurPainter::Blurred& blurred) {
  cairo_scale(context, blurred.factor, blurred.factor);
  cairo_set_source_surface(context, blurred.small.get(), 0, 0);
  cairo_pattern_set_extend(cairo_get_source(context), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_BILINEAR);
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

BlurPainter::Blurred BlurPainter::blurRegion(cairo_surface_t* target, const PixelRect& region,
                                             double radius) {
  // Blurred at a fraction of the size and scaled back up: the same look for far less work.
  const int factor = std::clamp(static_cast<int>(radius / 5), 1, 8);
  const int width = (region.width + factor - 1) / factor;
  const int height = (region.height + factor - 1) / factor;
  SurfacePtr small(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(small.get()) != CAIRO_STATUS_SUCCESS) {
    return {};
  }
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
    return {};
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
  Blurred blurred;
  blurred.small = std::move(small);
  blurred.factor = factor;
  blurred.width = region.width;
  blurred.height = region.height;
  return blurred;
}

void BlurPainter::mix(cairo_t* context, cairo_surface_t* target, const PixelRect& region,
                      Blurred& blurred, double strength) {
  double offsetX = 0;
  double offsetY = 0;
  cairo_surface_get_device_offset(target, &offsetX, &offsetY);
  // Where the region lies in the target's own coordinates (its device offset taken off).
  const double x = region.x - offsetX;
  const double y = region.y - offsetY;
  // Painted through the view's own context, so that the clips of its containers hold. Without a
  // transformation, user space is the target's own coordinates.
  const SavedState saved(context);
  cairo_identity_matrix(context);
  cairo_new_path(context);
  cairo_rectangle(context, x, y, region.width, region.height);
  cairo_clip(context);
  if (mixPixels(context, target, region, blurred, strength)) {
    return;
  }
  cairo_translate(context, x, y);
  setGrownSource(context, blurred);
  // Source through a mask of `strength`: what was there and the blur, mixed in that proportion.
  cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
  cairo_paint_with_alpha(context, strength);
}

bool BlurPainter::mixPixels(cairo_t* context, cairo_surface_t* target, const PixelRect& region,
                            Blurred& blurred, double strength) {
  if (cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32) {
    return false;
  }
  // In the context's user space, which is the target's device space here.
  const RectangleListPtr clip(cairo_copy_clip_rectangle_list(context));
  if (!clip || clip->status != CAIRO_STATUS_SUCCESS) {
    return false;
  }
  if (!blurred.grown) {
    // The pixels cairo would take from the small picture scaled up, each once.
    SurfacePtr grown(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, region.width, region.height));
    if (cairo_surface_status(grown.get()) != CAIRO_STATUS_SUCCESS) {
      return false;
    }
    const ContextPtr grow(cairo_create(grown.get()));
    setGrownSource(grow.get(), blurred);
    cairo_set_operator(grow.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(grow.get());
    cairo_surface_flush(grown.get());
    blurred.grown = std::move(grown);
  }
  // The mask cairo makes of an alpha: sixteen bits, then the top eight.
  const auto mask = static_cast<std::uint16_t>(
      static_cast<unsigned>(std::clamp(strength, 0.0, 1.0) * 65535.0 + 0.5) >> 8);
  double offsetX = 0;
  double offsetY = 0;
  cairo_surface_get_device_offset(target, &offsetX, &offsetY);
  cairo_surface_flush(target);
  unsigned char* to = cairo_image_surface_get_data(target);
  const int toStride = cairo_image_surface_get_stride(target);
  const unsigned char* from = cairo_image_surface_get_data(blurred.grown.get());
  const int fromStride = cairo_image_surface_get_stride(blurred.grown.get());
  for (int i = 0; i < clip->num_rectangles; ++i) {
    const cairo_rectangle_t& box = clip->rectangles[i];
    const int left = std::max(region.x, static_cast<int>(std::lround(box.x + offsetX)));
    const int top = std::max(region.y, static_cast<int>(std::lround(box.y + offsetY)));
    const int right = std::min(region.x + region.width,
                               static_cast<int>(std::lround(box.x + box.width + offsetX)));
    const int bottom = std::min(region.y + region.height,
                                static_cast<int>(std::lround(box.y + box.height + offsetY)));
    for (int y = top; y < bottom && right > left; ++y) {
      mixRow(from + static_cast<std::ptrdiff_t>(y - region.y) * fromStride +
                 static_cast<std::ptrdiff_t>(left - region.x) * 4,
             to + static_cast<std::ptrdiff_t>(y) * toStride + static_cast<std::ptrdiff_t>(left) * 4,
             (right - left) * 4, mask);
    }
  }
  cairo_surface_mark_dirty(target);
  return true;
}

bool BlurPainter::draw(cairo_t* context, const platform::ui::Rect& rect,
                       std::optional<platform::ui::BlurEffectStyle> style, double strength,
                       Blurred* kept) {
  strength = std::clamp(strength, 0.0, 1.0);
  if (strength <= 0 || rect.width() <= 0 || rect.height() <= 0) {
    return false;
  }
  bool read = false;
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
      const PixelRect region{left, top, right - left, bottom - top};
      // In device pixels, whatever group the blur is drawn into.
      const int deviceX = left - static_cast<int>(std::lround(offsetX));
      const int deviceY = top - static_cast<int>(std::lround(offsetY));
      const bool holds = kept && kept->small && kept->x == deviceX && kept->y == deviceY &&
                         kept->width == region.width && kept->height == region.height;
      Blurred fresh;
      if (!holds) {
        cairo_surface_flush(target);
        fresh = blurRegion(target, region, radius);
        fresh.x = deviceX;
        fresh.y = deviceY;
        read = true;
      }
      Blurred& blurred = holds ? *kept : fresh;
      if (blurred.small) {
        mix(context, target, region, blurred, strength);
      }
      if (!holds && kept) {
        *kept = std::move(fresh);
      }
    }
  }
  if (const auto color = tint(style)) {
    ShapePainter::fill(context, rect, 0,
                       {color->red, color->green, color->blue, color->alpha * strength});
  }
  return read;
}

}  // namespace platform::render
