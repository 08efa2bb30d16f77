#include "platform/render/SurfaceConversion.h"

#include <cstdint>
#include <cstring>

namespace platform::render {
namespace {

std::uint8_t unpremultiply(std::uint32_t component, std::uint32_t alpha) {
  return static_cast<std::uint8_t>((component * 255 + alpha / 2) / alpha);
}

std::uint32_t premultiply(std::uint32_t component, std::uint32_t alpha) {
  return (component * alpha + 127) / 255;
}

}  // namespace

platform::ui::Bitmap SurfaceConversion::toBitmap(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  if (!data || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
    return {};
  }
  platform::ui::Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      std::uint32_t argb;
      std::memcpy(&argb, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof argb);
      const std::uint32_t a = argb >> 24;
      if (a == 0) {
        continue;
      }
      bitmap.setPixel(x, y,
                      {unpremultiply((argb >> 16) & 0xFF, a), unpremultiply((argb >> 8) & 0xFF, a),
                       unpremultiply(argb & 0xFF, a), static_cast<std::uint8_t>(a)});
    }
  }
  return bitmap;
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
