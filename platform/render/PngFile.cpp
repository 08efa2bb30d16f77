#include "platform/render/PngFile.h"

#include "platform/render/SurfaceConversion.h"

namespace platform::render {

std::optional<std::string> PngFile::write(const platform::ui::Bitmap& bitmap,
                                          const std::filesystem::path& path) {
  const auto surface = SurfaceConversion::toSurface(bitmap);
  if (!surface) {
    return "nothing to write: the picture is empty";
  }
  const auto status = cairo_surface_write_to_png(surface.get(), path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    return "could not write " + path.string() + ": " + cairo_status_to_string(status);
  }
  return std::nullopt;
}

std::optional<platform::ui::Bitmap> PngFile::read(const std::filesystem::path& path) {
  SurfacePtr surface(cairo_image_surface_create_from_png(path.c_str()));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    return std::nullopt;
  }
  if (cairo_image_surface_get_format(surface.get()) != CAIRO_FORMAT_ARGB32) {
    // Opaque files load as RGB24: redraw them onto an ARGB surface to read one layout.
    SurfacePtr argb(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                               cairo_image_surface_get_width(surface.get()),
                                               cairo_image_surface_get_height(surface.get())));
    ContextPtr context(cairo_create(argb.get()));
    cairo_set_source_surface(context.get(), surface.get(), 0, 0);
    cairo_paint(context.get());
    surface = std::move(argb);
  }
  return SurfaceConversion::toBitmap(surface.get());
}

}  // namespace platform::render
