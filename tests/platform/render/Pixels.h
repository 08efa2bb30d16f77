#pragma once

#include <cmath>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Geometry.h"

namespace platform::render {

// Opaque colours and a clear pixel, as the renderer's pictures hold them.
inline constexpr ui::Pixel kClear{0, 0, 0, 0};
inline constexpr ui::Pixel kRed{255, 0, 0, 255};
inline constexpr ui::Pixel kBlue{0, 0, 255, 255};
inline constexpr ui::Pixel kGreen{0, 255, 0, 255};
inline constexpr ui::Pixel kWhite{255, 255, 255, 255};

// The whole pixels covering `points` at `scale`: what a frame redrawing them reports changed.
inline ui::Rect pixelsCovering(const ui::Rect& points, double scale) {
  const double x0 = std::floor(points.minX() * scale);
  const double y0 = std::floor(points.minY() * scale);
  return ui::Rect(x0, y0, std::ceil(points.maxX() * scale) - x0,
                  std::ceil(points.maxY() * scale) - y0);
}

}  // namespace platform::render
