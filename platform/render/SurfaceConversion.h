#pragma once

#include "platform/render/CairoHandles.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Geometry.h"

namespace platform::render {

// Between cairo's image surfaces (native-endian ARGB, premultiplied) and bitmaps (RGBA bytes,
// not premultiplied).
class SurfaceConversion {
 public:
  static platform::ui::Bitmap toBitmap(cairo_surface_t* surface);
  // Converts only `pixels` (whole pixels, cut to both) of `surface` into `bitmap`, which has the
  // surface's size: what a picture kept between frames needs after a part of it was redrawn.
  static void toBitmap(cairo_surface_t* surface, const platform::ui::Rect& pixels,
                       platform::ui::Bitmap& bitmap);
  // nullptr for an empty bitmap or one cairo cannot hold.
  static SurfacePtr toSurface(const platform::ui::Bitmap& bitmap);
};

}  // namespace platform::render
