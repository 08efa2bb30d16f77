#include "platform/ui/Bitmap.h"

#include <algorithm>

namespace platform::ui {

Bitmap::Bitmap(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      bytes_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

Pixel Bitmap::pixelAt(int x, int y) const {
  if (!contains(x, y)) {
    return {};
  }
  const std::size_t at = static_cast<std::size_t>(y) * stride() + static_cast<std::size_t>(x) * 4;
  return {bytes_[at], bytes_[at + 1], bytes_[at + 2], bytes_[at + 3]};
}

void Bitmap::setPixel(int x, int y, Pixel pixel) {
  if (!contains(x, y)) {
    return;
  }
  const std::size_t at = static_cast<std::size_t>(y) * stride() + static_cast<std::size_t>(x) * 4;
  bytes_[at] = pixel.red;
  bytes_[at + 1] = pixel.green;
  bytes_[at + 2] = pixel.blue;
  bytes_[at + 3] = pixel.alpha;
}

}  // namespace platform::ui
