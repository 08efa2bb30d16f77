#pragma once

#include "platform/ui/Bitmap.h"
#include "platform/ui/Geometry.h"

namespace platform::render {

// The picture a FrameRenderer keeps of a window between frames.
struct Frame {
  // The whole window: RGBA rows from the top, transparent where nothing is drawn.
  platform::ui::Bitmap bitmap;
  // The part of `bitmap` (whole pixels, from its top left) that differs from the previous
  // frame; width and height 0 when nothing does. A game uploads only these rows and columns:
  // row y of it starts at byte (y * bitmap.width() + changed.minX()) * 4 of bitmap.bytes().
  platform::ui::Rect changed;
};

}  // namespace platform::render
