#include "platform/ui/ImageDecoder.h"

#include <png.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/foundation/Log.h"

namespace platform::ui {
namespace {

using Bytes = std::span<const std::uint8_t>;

std::uint32_t bigEndian(Bytes b, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    value = (value << 8) | b[at + i];
  }
  return value;
}

// Sizes beyond int come only from hostile headers; they are over any budget anyway.
int clampedSide(std::uint32_t side) {
  return static_cast<int>(std::min<std::uint32_t>(side, 0x7FFFFFFF));
}

std::optional<ImageDecoder::Header> jpegHeader(Bytes b) {
  // Walk the segments to the first start-of-frame marker, which holds the size.
  std::size_t at = 2;
  while (at + 9 < b.size()) {
    if (b[at] != 0xFF) {
      return std::nullopt;
    }
    const std::uint8_t marker = b[at + 1];
    const std::size_t length = bigEndian(b, at + 2, 2);
    const bool startOfFrame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      return ImageDecoder::Header{ImageDecoder::Format::Jpeg,
                                  static_cast<int>(bigEndian(b, at + 7, 2)),
                                  static_cast<int>(bigEndian(b, at + 5, 2))};
    }
    at += 2 + length;
  }
  return ImageDecoder::Header{ImageDecoder::Format::Jpeg, 0, 0};
}

// Frees libpng's reading state on every way out.
class PngReading {
 public:
  PngReading() { image_.version = PNG_IMAGE_VERSION; }
  ~PngReading() { png_image_free(&image_); }
  PngReading(const PngReading&) = delete;
  PngReading& operator=(const PngReading&) = delete;
  png_image& image() { return image_; }

 private:
  png_image image_{};
};

}  // namespace

std::optional<ImageDecoder::Header> ImageDecoder::header(Bytes b) {
  static const std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (b.size() >= 24 && std::equal(std::begin(kPng), std::end(kPng), b.begin())) {
    return Header{Format::Png, clampedSide(bigEndian(b, 16, 4)), clampedSide(bigEndian(b, 20, 4))};
  }
  if (b.size() >= 10 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F') {
    return Header{Format::Gif, b[6] | (b[7] << 8), b[8] | (b[9] << 8)};
  }
  if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
    return jpegHeader(b);
  }
  return std::nullopt;
}

bool ImageDecoder::withinBudget(const Header& header, std::string_view source) {
  const auto pixels =
      static_cast<std::uint64_t>(header.width) * static_cast<std::uint64_t>(header.height);
  if (pixels <= kMaxPixels) {
    return true;
  }
  platform::Log::write("ImageDecoder: " + platform::Log::outside(source) + " declares " +
                       std::to_string(header.width) + " x " + std::to_string(header.height) +
                       " pixels, more than the 4096 x 4096 a picture may have; not decoded");
  return false;
}

std::shared_ptr<const Bitmap> ImageDecoder::decode(Bytes bytes, std::string_view source) {
  const auto found = header(bytes);
  if (!found || found->format != Format::Png || !withinBudget(*found, source)) {
    return nullptr;
  }
  PngReading reading;
  png_image& image = reading.image();
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    return nullptr;
  }
  // libpng's own reading of the header is the one the pixels follow: check it too.
  if (!withinBudget(Header{Format::Png, clampedSide(image.width), clampedSide(image.height)},
                    source) ||
      image.width == 0 || image.height == 0) {
    return nullptr;
  }
  // Eight bits per channel, straight (not premultiplied) alpha: the bitmap's own layout.
  image.format = PNG_FORMAT_RGBA;
  auto bitmap =
      std::make_shared<Bitmap>(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!png_image_finish_read(&image, nullptr, bitmap->bytes().data(),
                             static_cast<png_int_32>(bitmap->stride()), nullptr)) {
    return nullptr;
  }
  return bitmap;
}

}  // namespace platform::ui
