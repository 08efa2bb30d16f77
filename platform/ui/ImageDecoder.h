#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/ui/Bitmap.h"

namespace platform::ui {

// Turns the bytes of an image file into pixels, within limits: any server or bundle can hand over
// a small file that declares an enormous picture, so the size in the header is checked against a
// pixel budget before anything is allocated. Safe on any thread.
class ImageDecoder {
 public:
  enum class Format { Png, Gif, Jpeg };

  struct Header {
    Format format = Format::Png;
    int width = 0;
    int height = 0;
  };

  // The most pixels a picture may have (4096 x 4096, 64 MB decoded): more than any screen of the
  // kit shows.
  static constexpr std::uint64_t kMaxPixels = std::uint64_t{4096} * 4096;

  // The format and pixel size from the header of PNG, GIF or JPEG bytes; nothing for other data.
  static std::optional<Header> header(std::span<const std::uint8_t> bytes);

  // Whether a picture of that size fits the pixel budget; logs the refusal, naming `source`.
  static bool withinBudget(const Header& header, std::string_view source);

  // The pixels of PNG bytes. Nothing for other formats, a broken file, or a picture over the
  // budget (logged with `source`, before any pixel is allocated).
  static std::shared_ptr<const Bitmap> decode(std::span<const std::uint8_t> bytes,
                                              std::string_view source);
};

}  // namespace platform::ui
