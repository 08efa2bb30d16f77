#include "platform/render/SurfaceConversion.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace platform::render {
namespace {

// (component * 255 + alpha / 2) / alpha for every alpha and component, looked up: a division per
// channel would cost more than the rest of a frame's conversion together. Nothing for a clear
// pixel, whatever its components; an opaque one keeps them.
class Unpremultiplied {
 public:
  Unpremultiplied() {
    for (std::uint32_t alpha = 1; alpha < 256; ++alpha) {
      for (std::uint32_t component = 0; component < 256; ++component) {
        table_[alpha * 256 + component] = static_cast<std::uint8_t>(
            std::min<std::uint32_t>((component * 255 + alpha / 2) / alpha, 255));
      }
    }
  }
  std::uint8_t operator()(std::uint32_t component, std::uint32_t alpha) const {
    return table_[alpha * 256 + component];
  }

 private:
  std::array<std::uint8_t, 256 * 256> table_{};
};

const Unpremultiplied& unpremultiply() {
  static const Unpremultiplied table;
  return table;
}

// The bytes R, G, B, A of an opaque native-endian ARGB pixel, as one word in memory order.
constexpr std::uint32_t rgbaBytes(std::uint32_t argb) {
  if constexpr (std::endian::native == std::endian::little) {
    return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
  } else {
    return (argb << 8) | (argb >> 24);
  }
}

// Opaque pixels only move their channels: one pass the compiler turns into vector code, which
// also tells whether every pixel was opaque.
bool moveOpaque(const unsigned char* row, std::uint8_t* to, int count) {
  std::uint32_t allAlpha = 0xFF000000u;
  for (int x = 0; x < count; ++x) {
    std::uint32_t argb;
    std::memcpy(&argb, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof argb);
    allAlpha &= argb;
    const std::uint32_t rgba = rgbaBytes(argb);
    std::memcpy(to + static_cast<std::ptrdiff_t>(x) * 4, &rgba, sizeof rgba);
  }
  return (allAlpha & 0xFF000000u) == 0xFF000000u;
}

// Any pixels; a run of one colour (a flat fill, a tint over the game, a fading card) is divided
// once, and taken four pixels at a time while it lasts.
void divideRow(const unsigned char* row, std::uint8_t* to, int count) {
  const Unpremultiplied& divide = unpremultiply();
  std::uint32_t lastArgb = 0;
  std::uint32_t lastPixel = 0;
  int x = 0;
  while (x < count) {
    // Four pixels as two words each side: the same bytes whatever the byte order.
    const std::uint64_t lastPair = (std::uint64_t{lastArgb} << 32) | lastArgb;
    const std::uint64_t pixelPair = (std::uint64_t{lastPixel} << 32) | lastPixel;
    for (; x + 4 <= count; x += 4) {
      std::uint64_t four[2];
      std::memcpy(four, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof four);
      if (four[0] != lastPair || four[1] != lastPair) {
        break;
      }
      const std::uint64_t out[2] = {pixelPair, pixelPair};
      std::memcpy(to + static_cast<std::ptrdiff_t>(x) * 4, out, sizeof out);
    }
    // The four pixels that broke the run, one at a time; the last of them starts the next run.
    const int stop = std::min(count, x + 4);
    for (; x < stop; ++x) {
      std::uint32_t argb;
      std::memcpy(&argb, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof argb);
      if (argb != lastArgb) {
        lastArgb = argb;
        const std::uint32_t a = argb >> 24;
        const std::uint8_t pixel[4] = {divide((argb >> 16) & 0xFF, a),
                                       divide((argb >> 8) & 0xFF, a), divide(argb & 0xFF, a),
                                       static_cast<std::uint8_t>(a)};
        std::memcpy(&lastPixel, pixel, sizeof pixel);
      }
      std::memcpy(to + static_cast<std::ptrdiff_t>(x) * 4, &lastPixel, sizeof lastPixel);
    }
  }
}

std::uint32_t premultiply(std::uint32_t component, std::uint32_t alpha) {
  return (component * alpha + 127) / 255;
}

}  // namespace

platform::ui::Bitmap SurfaceConversion::toBitmap(cairo_surface_t* surface) {
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  if (!cairo_image_surface_get_data(surface) ||
      cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
    return {};
  }
  platform::ui::Bitmap bitmap(width, height);
  toBitmap(surface, platform::ui::Rect(0, 0, width, height), bitmap);
  return bitmap;
}

void SurfaceConversion::toBitmap(cairo_surface_t* surface, const platform::ui::Rect& pixels,
                                 platform::ui::Bitmap& bitmap) {
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  if (!data || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32 ||
      bitmap.width() != width || bitmap.height() != height) {
    return;
  }
  const auto cut = [](double at, int size) {
    return static_cast<int>(std::clamp(at, 0.0, static_cast<double>(size)));
  };
  const int left = cut(pixels.minX(), width);
  const int right = cut(pixels.maxX(), width);
  const int top = cut(pixels.minY(), height);
  const int bottom = cut(pixels.maxY(), height);
  std::uint8_t* out = bitmap.bytes().data();
  const int count = right - left;
  for (int y = top; y < bottom && count > 0; ++y) {
    const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride + left * 4;
    std::uint8_t* to = out + (static_cast<std::ptrdiff_t>(y) * width + left) * 4;
    std::uint32_t first;
    std::memcpy(&first, row, sizeof first);
    // A row that starts opaque is most often opaque throughout.
    if (first >> 24 != 0xFFu || !moveOpaque(row, to, count)) {
      divideRow(row, to, count);
    }
  }
}

SurfacePtr SurfaceConversion::toSurface(const platform::ui::Bitmap& bitmap) {
  if (bitmap.empty()) {
    return nullptr;
  }
  SurfacePtr surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.width(), bitmap.height()));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    return nullptr;
  }
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < bitmap.height(); ++y) {
    unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < bitmap.width(); ++x) {
      const auto p = bitmap.pixelAt(x, y);
      const std::uint32_t argb =
          (std::uint32_t{p.alpha} << 24) | (premultiply(p.red, p.alpha) << 16) |
          (premultiply(p.green, p.alpha) << 8) | premultiply(p.blue, p.alpha);
      std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, &argb, sizeof argb);
    }
  }
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

}  // namespace platform::render
