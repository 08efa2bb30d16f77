#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/render/CairoHandles.h"
#include "platform/render/SurfaceConversion.h"

namespace platform::render {
namespace surface_conversion {

using platform::ui::Pixel;

// A premultiplied pixel as cairo holds it: alpha in the top byte, then red, green and blue.
constexpr std::uint32_t argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// What a pixel shows, not premultiplied, each channel rounded to the nearest level.
Pixel shown(std::uint32_t pixel) {
  const std::uint32_t a = pixel >> 24;
  if (a == 0) {
    return {};
  }
  const auto channel = [a](std::uint32_t c) {
    return static_cast<std::uint8_t>(std::min<std::uint32_t>((c * 255 + a / 2) / a, 255));
  };
  return {channel((pixel >> 16) & 0xFF), channel((pixel >> 8) & 0xFF), channel(pixel & 0xFF),
          static_cast<std::uint8_t>(a)};
}

// Rows as a frame holds them, each converted on its own: opaque ones, runs of one translucent
// colour (a tint) broken by others, clear pixels among them.
const std::vector<std::vector<std::uint32_t>> kRows{
    {argb(255, 10, 20, 30), argb(255, 200, 100, 0), argb(255, 0, 0, 0), argb(255, 255, 255, 255),
     argb(255, 1, 2, 3), argb(255, 10, 20, 30), argb(255, 9, 9, 9)},
    {argb(255, 10, 20, 30), argb(255, 10, 20, 30), argb(128, 64, 32, 16), argb(128, 64, 32, 16),
     argb(255, 40, 50, 60), 0, argb(128, 64, 32, 16)},
    {argb(77, 20, 30, 40), argb(77, 20, 30, 40), argb(77, 20, 30, 40), 0, 0, argb(77, 20, 30, 40),
     argb(3, 1, 2, 3)},
    {0, argb(186, 186, 0, 93), 0, argb(1, 1, 0, 1), argb(1, 1, 0, 1), argb(254, 253, 1, 127),
     argb(255, 7, 7, 7)},
    {argb(140, 20, 27, 33), argb(140, 20, 27, 33), argb(140, 20, 27, 33), argb(140, 20, 27, 33),
     argb(140, 20, 27, 33), argb(140, 20, 27, 33), argb(140, 20, 27, 33)},
};

SurfacePtr surfaceOf(const std::vector<std::vector<std::uint32_t>>& rows) {
  const int width = static_cast<int>(rows.front().size());
  SurfacePtr surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, static_cast<int>(rows.size())));
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (std::size_t y = 0; y < rows.size(); ++y) {
    std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride, rows[y].data(),
                rows[y].size() * sizeof(std::uint32_t));
  }
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

TEST(SurfaceConversionTest, EachPixelShowsItsOwnColourWhateverTheRowAroundIt) {
  const SurfacePtr surface = surfaceOf(kRows);
  const platform::ui::Bitmap whole = SurfaceConversion::toBitmap(surface.get());
  // A part of the picture, converted into a bitmap that holds other pixels: only the part moves.
  const Pixel untouched{1, 2, 3, 4};
  platform::ui::Bitmap part(whole.width(), whole.height());
  for (int y = 0; y < part.height(); ++y) {
    for (int x = 0; x < part.width(); ++x) {
      part.setPixel(x, y, untouched);
    }
  }
  const platform::ui::Rect inside(2, 1, 4, 3);
  SurfaceConversion::toBitmap(surface.get(), inside, part);
  for (std::size_t y = 0; y < kRows.size(); ++y) {
    for (std::size_t x = 0; x < kRows[y].size(); ++x) {
      SCOPED_TRACE("pixel " + std::to_string(x) + "," + std::to_string(y));
      const int column = static_cast<int>(x);
      const int row = static_cast<int>(y);
      EXPECT_EQ(whole.pixelAt(column, row), shown(kRows[y][x]));
      const bool converted = column >= 2 && column < 6 && row >= 1 && row < 4;
      EXPECT_EQ(part.pixelAt(column, row), converted ? shown(kRows[y][x]) : untouched);
    }
  }
}

// Wide rows of runs of a colour, each run as long as a few words or not one, so that a run is
// taken up and broken at every place within a group of four pixels; converted whole and from a
// column that is not a multiple of four.
TEST(SurfaceConversionTest, RunsOfOneColourBrokenAnywhereShowEachPixelsOwnColour) {
  const std::vector<std::uint32_t> colours{argb(140, 20, 27, 33), 0, argb(77, 20, 30, 40),
                                           argb(140, 20, 27, 34), argb(255, 9, 8, 7)};
  const std::vector<int> lengths{1, 5, 2, 8, 3, 9, 4, 13, 7, 6};
  constexpr std::size_t kWidth = 61;
  std::vector<std::vector<std::uint32_t>> rows;
  for (std::size_t phase = 0; phase < 6; ++phase) {
    std::vector<std::uint32_t> row;
    for (std::size_t run = phase; row.size() < kWidth; ++run) {
      const auto length = static_cast<std::size_t>(lengths[run % lengths.size()]);
      row.insert(row.end(), std::min(length, kWidth - row.size()),
                 colours[(run + phase) % colours.size()]);
    }
    rows.push_back(row);
  }
  const SurfacePtr surface = surfaceOf(rows);
  const platform::ui::Bitmap whole = SurfaceConversion::toBitmap(surface.get());
  platform::ui::Bitmap part(whole.width(), whole.height());
  SurfaceConversion::toBitmap(surface.get(), platform::ui::Rect(3, 0, kWidth - 3, rows.size()),
                              part);
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < kWidth; ++x) {
      SCOPED_TRACE("pixel " + std::to_string(x) + "," + std::to_string(y));
      const int column = static_cast<int>(x);
      const int row = static_cast<int>(y);
      EXPECT_EQ(whole.pixelAt(column, row), shown(rows[y][x]));
      EXPECT_EQ(part.pixelAt(column, row), column < 3 ? Pixel{} : shown(rows[y][x]));
    }
  }
}

}  // namespace surface_conversion
}  // namespace platform::render
