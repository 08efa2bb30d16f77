#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/CairoHandles.h"
#include "platform/render/PngFile.h"
#include "platform/render/SurfaceConversion.h"
#include "platform/render/TreePainter.h"

namespace platform::render {
platform::ui::Size Renderer::pixelSize(const platform::ui::View& view, double scale) {
  if (!(scale > 0) || !std::isfinite(scale)) {
    return {};
  }
  const auto pixels = [scale](double points) {
    const double size = std::ceil(points * scale);
    return std::isfinite(size) && size > 0 ? std::min<double>(size, kMaxPixels) : 0;
  };
  const double width = pixels(view.frame().width());
  const double height = pixels(view.frame().height());
  if (width == 0 || height == 0) {
    return {};
  }
  return {width, height};
}

platform::ui::Bitmap Renderer::render(platform::ui::View& view, double scale) {
  // Held: a layout may take the last other owner of the view away while it is drawn.
  const auto held = view.weak_from_this().lock();
  // The picture shows the frames pending layouts give, as the phone's does.
  platform::ui::View::layoutTreeIfNeeded(view);
  const auto size = pixelSize(view, scale);
  if (size.width <= 0 || size.height <= 0) {
    return {};
  }
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width),
                                                static_cast<int>(size.height)));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    return {};
  }
  {
    ContextPtr context(cairo_create(surface.get()));
    cairo_scale(context.get(), scale, scale);
    TreePainter(context.get(), TreePainter::reportUndrawnOnce).drawRoot(view);
  }
  return SurfaceConversion::toBitmap(surface.get());
}

std::optional<std::string> Renderer::renderToPng(platform::ui::View& view,
                                                 const std::filesystem::path& path, double scale) {
  return PngFile::write(render(view, scale), path);
}

}  // namespace platform::render

// Only in builds with AddressSanitizer (the kit's own test builds; a game never ships one), and
// here because every program that draws links this file.
//
// fontconfig keeps the patterns of the fonts it matched in caches that live until the process
// ends, and cairo's font cache holds more of them; neither is freed unless fontconfig is shut down
// as a whole (FcFini), which a kit inside someone else's process must not do. The leak checker is
// told to ignore what fontconfig allocates, so that it still reports every other leak.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif
