#pragma once

#include "platform/ui/Geometry.h"

namespace platform::ui {

// The device's screen. Its bounds follow the interface orientation (a rotation swaps width and
// height); the kit sizes its overlay and rows from them, so tests set them.
class Screen {
 public:
  static constexpr double kDefaultWidth = 375;
  static constexpr double kDefaultHeight = 667;
  static constexpr double kDefaultScale = 2;

  static Screen& main();

  // In points, origin (0, 0).
  Rect bounds() const { return bounds_; }
  void setBounds(const Rect& bounds) { bounds_ = bounds; }
  // Pixels per point.
  double scale() const { return scale_; }
  void setScale(double scale) { scale_ = scale; }

  // Back to a portrait 375x667 screen at scale 2.
  void reset();

 private:
  Screen() = default;

  Rect bounds_{0, 0, kDefaultWidth, kDefaultHeight};
  double scale_ = kDefaultScale;
};

}  // namespace platform::ui
