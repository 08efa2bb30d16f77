#pragma once

#include "platform/render/CairoHandles.h"
#include "platform/ui/Bitmap.h"

namespace platform::render {

// Between cairo's image surfaces (native-endian ARGB, premultiplied) and bitmaps (RGBA bytes,
// not premultiplied).
class SurfaceConversion {
 public:
  static platform::ui::Bitmap toBitmap(cairo_surface_t* surface);
  // nullptr for an empty bitmap or one cairo cannot hold.
  static SurfacePtr toSurface(const platform::ui::Bitmap& bitmap);
};

}  // namespace platform::render
