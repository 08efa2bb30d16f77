#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace platform::ui {
class Image;
}

namespace orvek {

// Image lookups shared by the kit's screens and cells.
class ImageHelper {
 public:
  // The image of that name from the kit's bundle (found by its identifier), the double-resolution
  // file first; nullptr when the bundle or the image is missing.
  static std::shared_ptr<platform::ui::Image> getImageNamed(std::string_view name);

  // The file "<name>.png" of the bundle with that identifier, read from disk on every call, so a
  // replaced file is seen at once. nullptr when the bundle or the file is missing, or when the
  // file is no regular file, too large, or no image.
  static std::shared_ptr<platform::ui::Image> getImageFromFrameWorkClass(
      std::string_view bundleIdentifier, std::string_view andName);

  // The largest file getImageFromFrameWorkClass reads.
  static constexpr std::uintmax_t kMaxFileBytes = 16u * 1024 * 1024;
};

}  // namespace orvek
