#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/ui/Bitmap.h"

namespace platform::render {

// PNG files of bitmaps.
class PngFile {
 public:
  // Writes `bitmap` to `path`; the reason when it could not (an empty bitmap, a folder that is
  // not there, a full disk...).
  static std::optional<std::string> write(const platform::ui::Bitmap& bitmap,
                                          const std::filesystem::path& path);
  // Nothing for a file that is missing, no plain file, too large, over the pixel budget or not a
  // readable PNG.
  static std::optional<platform::ui::Bitmap> read(const std::filesystem::path& path);
};

}  // namespace platform::render
