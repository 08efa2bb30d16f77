#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::ui {

// One pixel: 8-bit red, green, blue and alpha, not premultiplied.
struct Pixel {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 0;
  bool operator==(const Pixel&) const = default;
};

// Pixels in rows from the top, four bytes each (R, G, B, A, not premultiplied): the layout a game
// uploads as an RGBA texture. A new bitmap is transparent black.
class Bitmap {
 public:
  Bitmap() = default;
  // Negative sizes count as zero.
  Bitmap(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  std::size_t stride() const { return static_cast<std::size_t>(width_) * 4; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t>& bytes() { return bytes_; }

  // Transparent black outside the bitmap.
  Pixel pixelAt(int x, int y) const;
  // Does nothing outside the bitmap.
  void setPixel(int x, int y, Pixel pixel);

 private:
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace platform::ui
