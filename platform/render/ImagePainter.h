#pragma once

#include <memory>
#include <unordered_map>

#include "platform/render/CairoHandles.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace platform::render {

// Draws images from the pixels they were decoded to (SurfaceCache keeps their surfaces between
// frames). An image that is only a name, or whose file or data did not decode, draws nothing.
class ImagePainter {
 public:
  // `image` placed in `rect` as `mode` says; a resizable image stretches between its caps.
  void draw(cairo_t* context, const platform::ui::Image& image, const platform::ui::Rect& rect,
            platform::ui::ContentMode mode = platform::ui::ContentMode::ScaleToFill);

 private:
  cairo_surface_t* surfaceOf(const platform::ui::Image& image);
  static void drawPart(cairo_t* context, cairo_surface_t* surface, const platform::ui::Rect& from,
                       const platform::ui::Rect& to);
  static void drawCapped(cairo_t* context, cairo_surface_t* surface,
                         const platform::ui::Image& image, const platform::ui::Rect& rect);

  // The surfaces this painter drew, held for its life: the shared cache may drop one meanwhile.
  std::unordered_map<const platform::ui::Bitmap*, std::shared_ptr<cairo_surface_t>> held_;
};

}  // namespace platform::render
