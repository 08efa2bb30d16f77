/*
 * Writes a bitmap to a PNG file by turning it into a cairo surface, and reads one back by loading
 * the file's bytes (links followed, size capped at the image file limit) and decoding them.
 * Neither throws: `write` returns a message when it fails, and `read` returns nothing.
 */
#include "platform/render/PngFile.h"

#include <cstdint>
#include <span>

#include "platform/foundation/AtomicFile.h"
#include "platform/render/SurfaceConversion.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageDecoder.h"

namespace platform::render {

std::optional<std::string> PngFile::write(const platform::ui::Bitmap& bitmap,
                                          const std::filesystem::path& path) {
  const auto surface = SurfaceConversion::toSurface(bitmap);
  if (!surface) {
    return "nothing to write: the picture is empty";
  }
  // The message joins the path with cairo's own text for the failing status.
  const auto status = cairo_surface_write_to_png(surface.get(), path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    return "could not write " + path.string() + ": " + cairo_status_to_string(status);
  }
  return std::nullopt;
}

std::optional<platform::ui::Bitmap> PngFile::read(const std::filesystem::path& path) {
  const auto file =
      AtomicFile::read(path, AtomicFile::Links::Follow, platform::ui::Image::kMaxFileBytes);
  // Any status other than Ok, such as a file over the size cap, gives nothing.
  if (file.status != AtomicFile::ReadStatus::Ok) {
    return std::nullopt;
  }
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(file.contents.data()),
                        file.contents.size());
  const auto bitmap = platform::ui::ImageDecoder::decode(bytes, path.string());
  // Bytes that do not decode give nothing as well.
  if (!bitmap) {
    return std::nullopt;
  }
  return *bitmap;
}

}  // namespace platform::render
