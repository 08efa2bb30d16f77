#include "platform/ui/ImageDecoder.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <iterator>
#include <new>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/foundation/URLSessionDecoder.h"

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

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::size_t kChunkFrame = 12;  // length, type, and the checksum after the data

bool isChunk(Bytes b, std::size_t at, std::string_view type) {
  return std::equal(type.begin(), type.end(), b.begin() + static_cast<std::ptrdiff_t>(at) + 4);
}

// The most compressed bytes the rows of the picture in the header can take: its raw rows (a
// filter byte each, up to seven more for the passes of an interlaced one) and what an encoder may
// add to them. Beyond that a stream holds nothing the picture needs.
std::uint64_t compressedBound(Bytes b, const ImageDecoder::Header& header) {
  const unsigned depth = b.size() > 24 ? b[24] : 16;
  const unsigned colourType = b.size() > 25 ? b[25] : 6;
  const unsigned channels = colourType == 0 || colourType == 3 ? 1
                            : colourType == 4                  ? 2
                            : colourType == 2                  ? 3
                                                               : 4;
  const std::uint64_t rowBytes = (std::uint64_t(header.width) * depth * channels + 7) / 8 + 8;
  const std::uint64_t raw = rowBytes * std::uint64_t(header.height);
  return raw + raw / 8 + ImageDecoder::kCompressedSlackBytes;
}

// How much of a PNG file libpng is given: up to the end of its pixel data, or up to where the
// compressed data or the rest passes its bound. `overBound` says which bound stopped it.
struct Extent {
  std::size_t end = 0;
  const char* overBound = nullptr;
};

Extent extentOf(Bytes b, std::uint64_t compressedLimit) {
  std::uint64_t compressed = 0;
  std::uint64_t other = 0;
  bool inData = false;
  std::size_t at = sizeof kPngSignature;
  while (b.size() - at >= kChunkFrame) {
    const std::uint64_t length = bigEndian(b, at, 4);
    if (isChunk(b, at, "IDAT")) {
      inData = true;
      if (length > compressedLimit - compressed) {
        // The part within the bound is read: the rows may well be in before it ends.
        const std::uint64_t within = at + 8 + (compressedLimit - compressed);
        if (within >= b.size()) {
          break;  // cut short before the bound: libpng says so
        }
        return {static_cast<std::size_t>(within), "more compressed pixel data than its size needs"};
      }
      compressed += length;
    } else if (inData) {
      return {at};  // the rows must be in by now; nothing after them is read
    } else {
      if (length > ImageDecoder::kMaxOtherBytes - other) {
        return {at, "more than a megabyte besides its pixel data"};
      }
      other += length;
    }
    if (length > b.size() - at - kChunkFrame) {
      break;  // cut short: libpng says so
    }
    at += kChunkFrame + static_cast<std::size_t>(length);
  }
  return {b.size()};
}

// One decode of PNG bytes through libpng's progressive reader, which hands over each row as it
// is inflated: once the last declared row is in, it stops, however much compressed data follows.
//
// libpng reports errors by a long jump back into feed(), and the last row leaves the same way.
// No object with a destructor lives in feed() or in the callbacks at a point where libpng may
// jump, so the jump skips no cleanup; after it, libpng is only destroyed.
class PngReader {
 public:
  explicit PngReader(std::string_view source)
      : source_(source),
        png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, this, &PngReader::onError,
                                    &PngReader::onWarning)),
        info_(png_ != nullptr ? png_create_info_struct(png_) : nullptr) {}
  ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  // Sets the bounds and the callbacks; false when libpng could not start.
  bool start() {
    if (info_ == nullptr || setjmp(png_jmpbuf(png_)) != 0) {
      return false;
    }
    // The pixel budget decides the size; libpng's own limits only keep within it.
    constexpr auto kMaxSide = static_cast<png_uint_32>(ImageDecoder::kMaxPixels);
    png_set_user_limits(png_, kMaxSide, kMaxSide);
    png_set_chunk_malloc_max(png_, ImageDecoder::kMaxOtherBytes);
    // Text, profiles and private chunks are skipped unread (compressed text would otherwise be
    // inflated); only the gamma chunks, which change the colours drawn, are kept.
    static const png_byte kColourChunks[] = "gAMA\0sRGB";
    png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_AS_DEFAULT, kColourChunks, 2);
    // One is libpng's way of saying none: no skipped chunk is kept either.
    png_set_chunk_cache_max(png_, 1);
    png_set_progressive_read_fn(png_, this, &PngReader::onInfo, &PngReader::onRow, nullptr);
    return true;
  }

  // Hands libpng the file; true once every declared row is in. The last row jumps back here, as
  // an error does.
  bool feed(Bytes file) {
    if (setjmp(png_jmpbuf(png_)) != 0) {
      return done();
    }
    png_process_data(png_, info_, const_cast<png_bytep>(file.data()), file.size());
    return done();
  }

  bool done() const { return rowsIn_ == rowsExpected_ && bitmap_ != nullptr; }
  std::shared_ptr<Bitmap> takeBitmap() { return std::move(bitmap_); }

 private:
  static PngReader& of(png_structp png) {
    return *static_cast<PngReader*>(png_get_progressive_ptr(png));
  }

  [[noreturn]] static void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
  // libpng's default writes them to standard error; a broken picture is not worth a line there.
  static void onWarning(png_structp, png_const_charp) {}

  static void onInfo(png_structp png, png_infop info) { of(png).prepare(png, info); }

  static void onRow(png_structp png, png_bytep row, png_uint_32 rowInPass, int pass) {
    PngReader& reader = of(png);
    // The process is ending: a large picture would hold its exit for as long as it takes.
    if (platform::URLSessionDecoder::stopRequested()) {
      png_error(png, "stopped");
    }
    if (row == nullptr || reader.bitmap_ == nullptr) {
      return;
    }
    reader.place(row, rowInPass, pass);
    if (++reader.rowsIn_ == reader.rowsExpected_) {
      // Out at once, as an error would: the rest of the slice, and of the file, stays unread.
      png_longjmp(png, 1);
    }
  }

  // Eight bits per channel, straight (not premultiplied) alpha: the bitmap's own layout. Grey
  // and sixteen-bit files are taken as sRGB unless a gamma chunk says otherwise, as eight-bit
  // colour files are, so a sixteen-bit file draws as its eight-bit twin does.
  void prepare(png_structp png, png_infop info) {
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // libpng's own reading of the header is the one the pixels follow: check it too.
    if (width == 0 || height == 0 || !withinBudget(width, height)) {
      png_error(png, "refused");
    }
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_gamma(png, PNG_DEFAULT_sRGB, PNG_DEFAULT_sRGB);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{width} * 4 ||
        !allocate(static_cast<int>(width), static_cast<int>(height))) {
      png_error(png, "no room");
    }
    // Without libpng's interlace handling each pass comes as rows of its own, and place() puts
    // their pixels where they belong; passes with no pixel are skipped.
    interlaced_ = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    rowsExpected_ = interlaced_ ? interlacedRows(width, height) : height;
  }

  bool withinBudget(png_uint_32 width, png_uint_32 height) const {
    return ImageDecoder::withinBudget(
        ImageDecoder::Header{ImageDecoder::Format::Png, clampedSide(width), clampedSide(height)},
        source_);
  }

  bool allocate(int width, int height) {
    try {
      bitmap_ = std::make_shared<Bitmap>(width, height);
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }

  static std::uint64_t interlacedRows(png_uint_32 width, png_uint_32 height) {
    std::uint64_t rows = 0;
    for (int pass = 0; pass < 7; ++pass) {
      if (PNG_PASS_COLS(width, pass) > 0) {
        rows += PNG_PASS_ROWS(height, pass);
      }
    }
    return rows;
  }

  void place(png_const_bytep row, png_uint_32 rowInPass, int pass) {
    std::uint8_t* pixels = bitmap_->bytes().data();
    const std::size_t stride = bitmap_->stride();
    if (!interlaced_) {
      std::memcpy(pixels + stride * rowInPass, row, stride);
      return;
    }
    const auto width = static_cast<png_uint_32>(bitmap_->width());
    std::uint8_t* target = pixels + stride * PNG_ROW_FROM_PASS_ROW(rowInPass, pass);
    for (png_uint_32 column = 0; column < PNG_PASS_COLS(width, pass); ++column) {
      std::memcpy(target + 4 * std::size_t{PNG_COL_FROM_PASS_COL(column, pass)}, row + 4 * column,
                  4);
    }
  }

  std::string_view source_;
  png_structp png_;
  png_infop info_;
  std::shared_ptr<Bitmap> bitmap_;
  bool interlaced_ = false;
  std::uint64_t rowsExpected_ = 0;
  std::uint64_t rowsIn_ = 0;
};

void logRefusal(std::string_view source, const ImageDecoder::Header& header, const char* what) {
  platform::Log::write("ImageDecoder: " + platform::Log::outside(source) + " (" +
                       std::to_string(header.width) + " x " + std::to_string(header.height) +
                       ") carries " + what + "; not decoded");
}

}  // namespace

std::optional<ImageDecoder::Header> ImageDecoder::header(Bytes b) {
  if (b.size() >= 24 && std::equal(std::begin(kPngSignature), std::end(kPngSignature), b.begin())) {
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

std::uint64_t ImageDecoder::decodedBytes(Bytes bytes) {
  const auto found = header(bytes);
  if (!found || found->format != Format::Png) {
    return 0;
  }
  return std::uint64_t(found->width) * std::uint64_t(found->height) * 4;
}

std::shared_ptr<const Bitmap> ImageDecoder::decode(Bytes bytes, std::string_view source) {
  const auto found = header(bytes);
  if (!found || found->format != Format::Png || !withinBudget(*found, source)) {
    return nullptr;
  }
  const Extent extent = extentOf(bytes, compressedBound(bytes, *found));
  PngReader reader(source);
  if (!reader.start()) {
    return nullptr;
  }
  if (!reader.feed(bytes.first(extent.end))) {
    if (extent.overBound != nullptr) {
      logRefusal(source, *found, extent.overBound);
    }
    return nullptr;
  }
  return reader.takeBitmap();
}

}  // namespace platform::ui
