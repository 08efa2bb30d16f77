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
// a small file that declares an enormous picture, or a stream that inflates without end, so the
// size in the header is checked against a pixel budget before anything is allocated, and what a
// decode reads is bounded by what that size needs. Safe on any thread.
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
  // The most bytes a picture may carry besides its pixel data (text, profiles, private chunks):
  // far above what an editor writes, and nothing of it is drawn.
  static constexpr std::size_t kMaxOtherBytes = std::size_t{1} << 20;
  // The compressed pixel data may exceed the raw pixel rows by an eighth (the most a real encoder
  // adds) and this much; a decode reads no further.
  static constexpr std::size_t kCompressedSlackBytes = std::size_t{64} * 1024;

  // The format and pixel size from the header of PNG, GIF or JPEG bytes; nothing for other data.
  static std::optional<Header> header(std::span<const std::uint8_t> bytes);

  // Whether a picture of that size fits the pixel budget; logs the refusal, naming `source`.
  static bool withinBudget(const Header& header, std::string_view source);

  // The bytes of pixels that decode() would make of these bytes, by the header alone: a small
  // file may declare a large picture, and the work follows the picture. Zero for what decode()
  // does not decode.
  static std::uint64_t decodedBytes(std::span<const std::uint8_t> bytes);

  // The pixels of PNG bytes. Reading stops as soon as the declared rows are in: what follows
  // them is never inflated nor checked. Nothing for other formats, a broken file, a picture over
  // the pixel budget (logged with `source`, before any pixel is allocated), one whose compressed
  // or other data passes its bound (logged too), or a decode on a URL session's decoding thread
  // when the session goes away at exit (URLSessionDecoder::stopRequested).
  static std::shared_ptr<const Bitmap> decode(std::span<const std::uint8_t> bytes,
                                              std::string_view source);
};

}  // namespace platform::ui
