// Pictures from files and bytes: decoded once, within a pixel budget, read through the bounded
// reader, and drawn from the pixels they were decoded to.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Pixels.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Value.h"
#include "platform/render/PngFile.h"
#include "platform/render/Renderer.h"
#include "platform/render/SurfaceCache.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageDecoder.h"
#include "platform/ui/ImageView.h"

namespace platform::render {
namespace {

namespace fs = std::filesystem;
using platform::ui::Bitmap;
using platform::ui::Image;
using platform::ui::ImageDecoder;
using platform::ui::ImageView;
using platform::ui::Pixel;
using platform::ui::Rect;
using platform::ui::Size;

// Red over blue, `width` x `height` pixels.
Bitmap redOverBlue(int width, int height) {
  Bitmap pixels(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels.setPixel(x, y, y < height / 2 ? kRed : kBlue);
    }
  }
  return pixels;
}

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

platform::Data dataOf(std::string_view bytes) {
  return platform::Data{{bytes.begin(), bytes.end()}};
}

std::uint32_t crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (const char c : bytes) {
    crc ^= static_cast<std::uint8_t>(c);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
  }
  return ~crc;
}

void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    bytes[at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
  }
}

// A small, well-formed PNG whose header declares `width` x `height`: the header chunk rewritten,
// its checksum made right, so only the declared size is wrong for the data that follows.
std::string declaring(std::string png, std::uint32_t width, std::uint32_t height) {
  putBigEndian(png, 16, width);
  putBigEndian(png, 20, height);
  putBigEndian(png, 29, crc32(std::string_view(png).substr(12, 17)));
  return png;
}

std::string bigEndian32(std::uint32_t value) {
  std::string bytes(4, '\0');
  putBigEndian(bytes, 0, value);
  return bytes;
}

// One chunk of a PNG file; `crcDelta` spoils its checksum.
std::string chunk(std::string_view type, std::string_view data, std::uint32_t crcDelta = 0) {
  std::string typed = std::string(type) + std::string(data);
  return bigEndian32(static_cast<std::uint32_t>(data.size())) + typed +
         bigEndian32(crc32(typed) + crcDelta);
}

std::uint32_t adler32(std::string_view bytes) {
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const char c : bytes) {
    a = (a + static_cast<std::uint8_t>(c)) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

// Deflate blocks that hold `bytes` as they are (stored); the last one ends the stream when
// `final`.
std::string storedBlocks(std::string_view bytes, bool final) {
  std::string out;
  do {
    const std::size_t length = std::min<std::size_t>(bytes.size(), 65535);
    const bool last = final && length == bytes.size();
    out += static_cast<char>(last ? 1 : 0);
    out += static_cast<char>(length & 0xFF);
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(~length & 0xFF);
    out += static_cast<char>((~length >> 8) & 0xFF);
    out.append(bytes.substr(0, length));
    bytes.remove_prefix(length);
  } while (!bytes.empty());
  return out;
}

// A whole zlib stream of `raw`, uncompressed.
std::string zlibStored(std::string_view raw) {
  return std::string("\x78\x01", 2) + storedBlocks(raw, true) + bigEndian32(adler32(raw));
}

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);

std::string headerChunk(std::uint32_t width, std::uint32_t height, int depth, int colourType,
                        bool interlaced = false) {
  std::string data = bigEndian32(width) + bigEndian32(height);
  data += static_cast<char>(depth);
  data += static_cast<char>(colourType);
  data += std::string(2, '\0');
  data += static_cast<char>(interlaced ? 1 : 0);
  return chunk("IHDR", data);
}

// A picture of `width` x `height` samples (`channels` a pixel, `depth` bits each, row by row) as
// the rows a PNG holds: each with filter "none", samples packed from the high bit, sixteen-bit
// ones high byte first. `interlaced` orders them in the seven passes.
std::string rawRows(const std::vector<std::uint16_t>& samples, int width, int height, int channels,
                    int depth, bool interlaced) {
  struct Pass {
    int x0, y0, dx, dy;
  };
  const std::vector<Pass> passes =
      interlaced ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                     {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                 : std::vector<Pass>{{0, 0, 1, 1}};
  std::string out;
  for (const Pass& pass : passes) {
    if (pass.x0 >= width || pass.y0 >= height) {
      continue;  // a pass with no pixel has no rows
    }
    for (int y = pass.y0; y < height; y += pass.dy) {
      std::string row(1, '\0');
      unsigned accumulator = 0;
      int bits = 0;
      for (int x = pass.x0; x < width; x += pass.dx) {
        for (int c = 0; c < channels; ++c) {
          const std::uint16_t sample =
              samples[(static_cast<std::size_t>(y) * width + x) * channels + c];
          if (depth == 16) {
            row += static_cast<char>(sample >> 8);
            row += static_cast<char>(sample & 0xFF);
            continue;
          }
          accumulator = (accumulator << depth) | sample;
          bits += depth;
          if (bits == 8) {
            row += static_cast<char>(accumulator);
            accumulator = 0;
            bits = 0;
          }
        }
      }
      if (bits > 0) {
        row += static_cast<char>(accumulator << (8 - bits));
      }
      out += row;
    }
  }
  return out;
}

class PicturesTest : public ::testing::Test {
 protected:
  PicturesTest()
      : folder_(fs::path(::testing::TempDir()) / ("orvek-pictures-" + std::to_string(::getpid()))) {
    fs::create_directories(folder_);
    platform::Log::setSink([this](std::string_view line) { log_.emplace_back(line); });
  }
  ~PicturesTest() override {
    platform::Log::setSink({});
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // The bytes of a PNG file of `pixels`, as the renderer writes them.
  std::string pngOf(const Bitmap& pixels) {
    const fs::path path = folder_ / "encoded.png";
    EXPECT_EQ(PngFile::write(pixels, path), std::nullopt);
    std::string bytes = readAll(path);
    fs::remove(path);
    return bytes;
  }

  static std::shared_ptr<const Bitmap> decode(std::string_view file) {
    return ImageDecoder::decode(
        std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()), "test.png");
  }

  bool logged(std::string_view part) const {
    for (const auto& line : log_) {
      if (line.find(part) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

  // What `image` draws at the top and the bottom of a 20 x 20 view.
  static std::array<Pixel, 2> drawn(const std::shared_ptr<Image>& image) {
    auto view = std::make_shared<ImageView>(image);
    view->setFrame(Rect(0, 0, 20, 20));
    const Bitmap picture = Renderer::render(*view);
    return {picture.pixelAt(10, 2), picture.pixelAt(10, 17)};
  }

  fs::path folder_;
  std::vector<std::string> log_;
};

TEST_F(PicturesTest, DataAndFilesDecodeOnceToThePixelsTheyHold) {
  const std::string png = pngOf(redOverBlue(4, 4));
  const auto fromData = Image::withData(dataOf(png), "http://127.0.0.1/dot.png");
  ASSERT_TRUE(fromData);
  ASSERT_TRUE(fromData->bitmap());
  EXPECT_EQ(fromData->bitmap()->pixelAt(0, 0), kRed);
  EXPECT_EQ(fromData->bitmap()->pixelAt(3, 3), kBlue);
  EXPECT_EQ(fromData->size(), (Size{4, 4}));

  // A bundle image keeps its pixels from the moment it is named: the file may go afterwards, and
  // every frame still draws it without reading or decoding anything again.
  writeAll(folder_ / "dot@2x.png", png);
  const auto named = Image::named("dot", folder_);
  ASSERT_TRUE(named);
  EXPECT_EQ(named->size(), (Size{2, 2}));
  fs::remove(folder_ / "dot@2x.png");
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(drawn(named), (std::array{kRed, kBlue}));
  }
}

TEST_F(PicturesTest, PicturesOverThePixelBudgetAreRefusedBeforeTheirPixelsAreMade) {
  const std::string png = pngOf(redOverBlue(4, 4));
  const struct {
    std::uint32_t width;
    std::uint32_t height;
    bool refused;
  } cases[] = {
      {20000, 20000, true},
      {4097, 4096, true},
      {1, 4096 * 4096 + 1, true},
      {0xFFFFFFFF, 0xFFFFFFFF, true},
      // Within the budget: accepted by size (the data is too short for the pixels, so none).
      {4096, 4096, false},
  };
  for (const auto& c : cases) {
    const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
    SCOPED_TRACE(size);
    log_.clear();
    const std::string big = declaring(png, c.width, c.height);
    const auto image = Image::withData(dataOf(big), "http://127.0.0.1/big.png");
    EXPECT_EQ(image == nullptr, c.refused);
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(big.data()), big.size());
    EXPECT_EQ(ImageDecoder::decode(bytes, "big"), nullptr);
    EXPECT_EQ(logged("http://127.0.0.1/big.png declares"), c.refused);
  }

  // The same from a bundle: the name resolves to an image that draws nothing, and says why.
  log_.clear();
  writeAll(folder_ / "huge.png", declaring(png, 20000, 20000));
  const auto named = Image::named("huge", folder_);
  ASSERT_TRUE(named);
  EXPECT_EQ(named->bitmap(), nullptr);
  EXPECT_EQ(named->size(), (Size{0, 0}));
  EXPECT_EQ(PngFile::read(folder_ / "huge.png"), std::nullopt);
  EXPECT_TRUE(logged("huge.png declares 20000 x 20000 pixels")) << ::testing::PrintToString(log_);
}

// Every kind of PNG decodes to the colours it holds as eight-bit RGBA: greys of any depth scaled
// to the full range, palettes with their transparency, interlaced files as plain ones, and
// sixteen-bit files without a colour chunk as their eight-bit twins (not as linear light).
TEST_F(PicturesTest, EveryKindOfPngDecodesToTheColoursItHolds) {
  constexpr int kWidth = 9;
  constexpr int kHeight = 7;
  // Four entries, each with its own alpha.
  const std::array<Pixel, 4> palette = {Pixel{255, 0, 0, 255}, Pixel{0, 128, 0, 64},
                                        Pixel{10, 20, 30, 0}, Pixel{250, 240, 230, 200}};
  const struct {
    const char* name;
    int colourType;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    int depth;
    bool interlaced;
  } cases[] = {
      {"grey, 1 bit", 0, 1, false},
      {"grey, 2 bits", 0, 2, false},
      {"grey, 4 bits", 0, 4, false},
      {"grey, 8 bits", 0, 8, false},
      {"grey, 16 bits", 0, 16, false},
      {"grey and alpha, 16 bits", 4, 16, false},
      {"RGB, 16 bits", 2, 16, false},
      {"RGBA, 8 bits", 6, 8, false},
      {"RGBA, 16 bits", 6, 16, false},
      {"palette, 2 bits", 3, 2, false},
      {"palette, 8 bits", 3, 8, false},
      {"RGBA, 8 bits, interlaced", 6, 8, true},
      {"grey, 16 bits, interlaced", 0, 16, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int channels = c.colourType == 2 ? 3 : c.colourType == 4 ? 2 : c.colourType == 6 ? 4 : 1;
    const unsigned levels = c.depth == 16 ? 256 : (c.colourType == 3 ? 4 : 1u << c.depth);
    std::vector<std::uint16_t> samples;
    Bitmap expected(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        std::array<std::uint8_t, 4> level{};
        for (int channel = 0; channel < channels; ++channel) {
          const unsigned step = (x * 37 + y * 91 + channel * 53) % levels;
          samples.push_back(static_cast<std::uint16_t>(c.depth == 16 ? step * 257 : step));
          level[channel] = static_cast<std::uint8_t>(c.colourType == 3 ? step
                                                     : c.depth == 16   ? step
                                                                       : step * 255 / (levels - 1));
        }
        const Pixel pixel = c.colourType == 3   ? palette[level[0]]
                            : c.colourType == 0 ? Pixel{level[0], level[0], level[0], 255}
                            : c.colourType == 4 ? Pixel{level[0], level[0], level[0], level[1]}
                            : c.colourType == 2 ? Pixel{level[0], level[1], level[2], 255}
                                                : Pixel{level[0], level[1], level[2], level[3]};
        expected.setPixel(x, y, pixel);
      }
    }
    std::string file =
        std::string(kSignature) + headerChunk(kWidth, kHeight, c.depth, c.colourType, c.interlaced);
    if (c.colourType == 3) {
      std::string colours;
      std::string alphas;
      for (const Pixel& entry : palette) {
        colours += {static_cast<char>(entry.red), static_cast<char>(entry.green),
                    static_cast<char>(entry.blue)};
        alphas += static_cast<char>(entry.alpha);
      }
      file += chunk("PLTE", colours) + chunk("tRNS", alphas);
    }
    file += chunk("IDAT",
                  zlibStored(rawRows(samples, kWidth, kHeight, channels, c.depth, c.interlaced))) +
            chunk("IEND", "");
    const auto decoded = decode(file);
    ASSERT_TRUE(decoded);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        ASSERT_EQ(decoded->pixelAt(x, y), expected.pixelAt(x, y)) << x << ", " << y;
      }
    }
  }
}

// A file that declares one pixel may carry a stream that inflates to a gigabyte after it. Once
// the declared rows are in nothing more is read: not the rest of the stream, and not the next
// chunk, whose broken checksum would otherwise fail the picture.
TEST_F(PicturesTest, ReadingStopsOnceTheDeclaredRowsAreIn) {
  const std::string junk(1 << 20, '\x5a');
  for (const bool interlaced : {false, true}) {
    SCOPED_TRACE(interlaced ? "interlaced" : "plain");
    const int side = interlaced ? 3 : 1;
    const std::vector<std::uint16_t> samples(static_cast<std::size_t>(side * side) * 4, 0x80);
    const std::string rows = rawRows(samples, side, side, 4, 8, interlaced);
    const std::string file = std::string(kSignature) + headerChunk(side, side, 8, 6, interlaced) +
                             // The rows, in a stream that does not end with them.
                             chunk("IDAT", std::string("\x78\x01", 2) + storedBlocks(rows, false)) +
                             chunk("IDAT", junk, 1);
    const auto decoded = decode(file);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelAt(side - 1, side - 1), (Pixel{0x80, 0x80, 0x80, 0x80}));
  }
}

// What a picture carries beyond its rows is bounded by its declared size: compressed data that
// makes no row (empty blocks by the megabyte), and everything besides the pixels (text, private
// chunks). A picture past either bound is refused and logged; one within both decodes.
TEST_F(PicturesTest, CompressedAndOtherDataAreBoundedByWhatThePictureNeeds) {
  const std::string pixel = rawRows({1, 2, 3, 255}, 1, 1, 4, 8, false);
  std::string emptyBlocks;
  for (int i = 0; i < 200'000; ++i) {
    emptyBlocks += storedBlocks("", false);
  }
  const std::string privateChunk = chunk("prVt", std::string(512 * 1024, 'p'));
  const std::string someText =
      chunk("tEXt", "Comment" + std::string(1, '\0') + std::string(100 * 1024, 't'));
  const std::vector<std::uint16_t> large(64 * 64 * 4, 7);
  const struct {
    const char* name;
    std::string file;
    const char* refusal;  // nullptr: decoded; "": not decoded, nothing logged
  } cases[] = {
      {"a megabyte of empty blocks before the row",
       std::string(kSignature) + headerChunk(1, 1, 8, 6) +
           chunk("IDAT", std::string("\x78\x01", 2) + emptyBlocks + storedBlocks(pixel, true)) +
           chunk("IEND", ""),
       "test.png (1 x 1) carries more compressed pixel data than its size needs; not decoded"},
      {"two megabytes of private chunks",
       std::string(kSignature) + headerChunk(1, 1, 8, 6) + privateChunk + privateChunk +
           privateChunk + privateChunk + chunk("IDAT", zlibStored(pixel)) + chunk("IEND", ""),
       "test.png (1 x 1) carries more than a megabyte besides its pixel data; not decoded"},
      // The chunk's length says more than the bound, the file ends before the row: cut short.
      {"a cut chunk that claims more than the bound",
       std::string(kSignature) + headerChunk(1, 1, 8, 6) +
           chunk("IDAT", std::string("\x78\x01", 2)).replace(0, 4, bigEndian32(1 << 20)),
       ""},
      {"a hundred kilobytes of text",
       std::string(kSignature) + headerChunk(1, 1, 8, 6) + someText +
           chunk("IDAT", zlibStored(pixel)) + chunk("IEND", ""),
       nullptr},
      {"64 x 64 pixels stored uncompressed",
       std::string(kSignature) + headerChunk(64, 64, 8, 6) +
           chunk("IDAT", zlibStored(rawRows(large, 64, 64, 4, 8, false))) + chunk("IEND", ""),
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    const auto decoded = decode(c.file);
    if (c.refusal != nullptr && *c.refusal == '\0') {
      EXPECT_EQ(decoded, nullptr);
      EXPECT_TRUE(log_.empty()) << ::testing::PrintToString(log_);
    } else if (c.refusal != nullptr) {
      EXPECT_EQ(decoded, nullptr);
      EXPECT_EQ(log_, std::vector<std::string>{std::string("ImageDecoder: ") + c.refusal});
    } else {
      ASSERT_TRUE(decoded);
      EXPECT_NE(decoded->pixelAt(0, 0), Pixel{});
      EXPECT_TRUE(log_.empty()) << ::testing::PrintToString(log_);
    }
  }
}

// A FIFO would hang the storyboard's loading; a link to a device or an endless file would grow
// memory without end. Each is passed over, said in the log, and the single-resolution file used.
TEST_F(PicturesTest, BundleImagesAreReadOnlyFromPlainFilesOfBoundedSize) {
  const std::string png = pngOf(redOverBlue(2, 2));
  const struct {
    const char* what;
    std::function<void(const fs::path&)> plant;
  } cases[] = {
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"a file over the size limit",
       [&png](const fs::path& p) {
         writeAll(p, png);
         fs::resize_file(p, Image::kMaxFileBytes + 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log_.clear();
    const fs::path bundle = folder_ / "bundle";
    fs::remove_all(bundle);
    fs::create_directories(bundle);
    c.plant(bundle / "mark@2x.png");
    writeAll(bundle / "mark.png", png);

    const auto image = Image::named("mark", bundle);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->path(), bundle / "mark.png");
    EXPECT_EQ(drawn(image), (std::array{kRed, kBlue}));
    EXPECT_TRUE(logged((bundle / "mark@2x.png").string() + " is not read"));

    fs::remove(bundle / "mark.png");
    EXPECT_EQ(Image::named("mark", bundle), nullptr);
  }
}

TEST_F(PicturesTest, DrawnPicturesAreKeptBetweenFramesAndDroppedWithTheirImage) {
  SurfaceCache& cache = SurfaceCache::shared();
  const std::size_t before = cache.count();
  auto image = Image::withData(dataOf(pngOf(redOverBlue(4, 4))), "http://127.0.0.1/kept.png");
  ASSERT_TRUE(image && image->bitmap());
  EXPECT_EQ(drawn(image), (std::array{kRed, kBlue}));
  EXPECT_EQ(cache.count(), before + 1);
  // The next frame finds the same surface rather than making another.
  EXPECT_EQ(drawn(image), (std::array{kRed, kBlue}));
  EXPECT_EQ(cache.count(), before + 1);
  // The surface the frames drew, freed the moment the image goes: not at a later sweep.
  const std::weak_ptr<cairo_surface_t> surface = cache.surfaceFor(image->bitmap());
  ASSERT_FALSE(surface.expired());
  image.reset();
  EXPECT_TRUE(surface.expired());
  EXPECT_EQ(cache.count(), before);
}

// However a picture was drawn and kept, its surface goes the moment its bitmap does; a cache the
// bitmap outlived is no harm to it.
TEST_F(PicturesTest, APicturesSurfaceGoesTheMomentItsBitmapGoes) {
  using Surfaces = std::vector<std::weak_ptr<cairo_surface_t>>;
  struct Case {
    std::string what;
    std::function<void(const std::shared_ptr<const Bitmap>&, SurfaceCache&, Surfaces&)> draw;
  };
  const std::vector<Case> cases{
      {"drawn once", [](const auto& bitmap, SurfaceCache& cache,
                        Surfaces& made) { made.push_back(cache.surfaceFor(bitmap)); }},
      {"drawn on many frames",
       [](const auto& bitmap, SurfaceCache& cache, Surfaces& made) {
         for (int frame = 0; frame < 3; ++frame) {
           made.push_back(cache.surfaceFor(bitmap));
         }
       }},
      {"pushed out by the budget and drawn again, twice",
       [](const auto& bitmap, SurfaceCache& cache, Surfaces& made) {
         for (int turn = 0; turn < 2; ++turn) {
           made.push_back(cache.surfaceFor(bitmap));
           const std::shared_ptr<const Bitmap> others[] = {
               std::make_shared<const Bitmap>(redOverBlue(4, 4)),
               std::make_shared<const Bitmap>(redOverBlue(4, 4))};
           for (const auto& other : others) {
             cache.surfaceFor(other);
           }
           ASSERT_FALSE(cache.holds(bitmap));
         }
         made.push_back(cache.surfaceFor(bitmap));
       }},
      {"drawn through a second cache, which goes first",
       [](const auto& bitmap, SurfaceCache& cache, Surfaces& made) {
         made.push_back(cache.surfaceFor(bitmap));
         SurfaceCache second;
         made.push_back(second.surfaceFor(bitmap));
         EXPECT_EQ(second.count(), 1u);
       }},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    // Room for two 4 x 4 pictures.
    SurfaceCache cache(2 * 4 * 4 * 4);
    auto bitmap = std::make_shared<const Bitmap>(redOverBlue(4, 4));
    // A copy has the same pixels but is a picture of its own, kept after the first has gone.
    const auto copy = std::make_shared<const Bitmap>(*bitmap);
    Surfaces made;
    test.draw(bitmap, cache, made);
    const std::weak_ptr<cairo_surface_t> copied = cache.surfaceFor(copy);
    ASSERT_TRUE(cache.holds(bitmap));
    ASSERT_FALSE(made.empty());
    bitmap.reset();
    for (const auto& surface : made) {
      EXPECT_TRUE(surface.expired());
    }
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_TRUE(cache.holds(copy));
    EXPECT_FALSE(copied.expired());
  }
}

// Pictures drawn and let go on several threads at once, as downloaded pictures are, through a
// cache so small that they push one another out: none is left behind, and nothing waits on itself.
TEST_F(PicturesTest, PicturesLetGoOnManyThreadsLeaveNoSurfaceBehind) {
  SurfaceCache cache(2 * 4 * 4 * 4);
  auto shared = std::make_shared<const Bitmap>(redOverBlue(4, 4));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&cache, &shared] {
      for (int i = 0; i < 300; ++i) {
        auto bitmap = std::make_shared<const Bitmap>(redOverBlue(4, 4));
        EXPECT_TRUE(cache.surfaceFor(bitmap));
        EXPECT_TRUE(cache.surfaceFor(shared));
        bitmap.reset();
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  EXPECT_LE(cache.count(), 1u);
  shared.reset();
  EXPECT_EQ(cache.count(), 0u);
}

TEST_F(PicturesTest, ThePicturesDrawnLongestAgoLeaveAFullCacheFirst) {
  // Room for three 4 x 4 pictures.
  SurfaceCache cache(3 * 4 * 4 * 4);
  std::vector<std::shared_ptr<const Bitmap>> pictures;
  for (int i = 0; i < 5; ++i) {
    pictures.push_back(std::make_shared<const Bitmap>(redOverBlue(4, 4)));
  }
  const auto kept = [&] {
    std::vector<int> which;
    for (int i = 0; i < 5; ++i) {
      if (cache.holds(pictures[i])) {
        which.push_back(i);
      }
    }
    return which;
  };
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(cache.surfaceFor(pictures[i]));
  }
  // Drawn again, the first is the newest: the second goes for the fourth.
  const auto first = cache.surfaceFor(pictures[0]);
  EXPECT_EQ(cache.surfaceFor(pictures[0]), first) << "a kept picture is not converted again";
  cache.surfaceFor(pictures[3]);
  EXPECT_EQ(kept(), (std::vector{0, 2, 3}));
  cache.surfaceFor(pictures[4]);
  EXPECT_EQ(kept(), (std::vector{0, 3, 4}));

  // A picture that has gone leaves room; a new one at its address is not taken for it.
  const Bitmap* address = pictures[3].get();
  pictures[3].reset();
  EXPECT_EQ(cache.count(), 2u);
  pictures[3] = std::make_shared<const Bitmap>(redOverBlue(4, 4));
  EXPECT_TRUE(cache.surfaceFor(pictures[3]));
  EXPECT_EQ(kept(), (std::vector{0, 3, 4})) << (pictures[3].get() == address ? "same address" : "");

  // Many pictures through a small cache: each one in, the oldest out, in time to their number.
  std::vector<std::shared_ptr<const Bitmap>> many;
  for (int i = 0; i < 20000; ++i) {
    many.push_back(std::make_shared<const Bitmap>(1, 1));
    ASSERT_TRUE(cache.surfaceFor(many.back()));
  }
  EXPECT_EQ(cache.count(), 48u) << "as many 1 x 1 pictures as the bytes of three 4 x 4 ones";
  EXPECT_TRUE(cache.holds(many.back()));
  EXPECT_FALSE(cache.holds(many.front()));
}

TEST_F(PicturesTest, APictureAtASizeNoPixelCanHoldLeavesEverythingAfterItDrawn) {
  // Red over blue: the image's colours, so that a white canvas shows what the image drew.
  const auto plain = Image::withData(dataOf(pngOf(redOverBlue(4, 4))), "http://127.0.0.1/p.png");
  ASSERT_TRUE(plain && plain->bitmap());
  const auto capped = plain->resizableImage({1, 1, 1, 1});
  const double sizes[] = {1e-160, 1e-300, 5e-324, 1e-12, 1e300};
  const platform::ui::ContentMode modes[] = {
      platform::ui::ContentMode::ScaleToFill, platform::ui::ContentMode::ScaleAspectFit,
      platform::ui::ContentMode::ScaleAspectFill, platform::ui::ContentMode::Center};
  for (const double size : sizes) {
    for (const auto& image : {plain, capped}) {
      for (const auto mode : modes) {
        SCOPED_TRACE(::testing::Message() << "size " << size << ", mode " << static_cast<int>(mode)
                                          << ", capped " << (image == capped));
        auto root = std::make_shared<platform::ui::View>(Rect(0, 0, 20, 40));
        root->setBackgroundColor(platform::ui::Color::whiteColor());
        auto tiny = std::make_shared<ImageView>(image);
        tiny->setContentMode(mode);
        tiny->setFrame(Rect(0, 0, size, size));
        root->addSubview(tiny);
        // Drawn after the picture, below it.
        auto after = std::make_shared<platform::ui::View>(Rect(0, 30, 20, 10));
        after->setBackgroundColor(platform::ui::Color::greenColor());
        root->addSubview(after);
        const Bitmap picture = Renderer::render(*root);
        const Pixel below = picture.pixelAt(10, 35);
        EXPECT_EQ(below, (Pixel{0, 255, 0, 255}))
            << static_cast<int>(below.red) << "," << static_cast<int>(below.green) << ","
            << static_cast<int>(below.blue) << "," << static_cast<int>(below.alpha);
      }
    }
  }
}

}  // namespace
}  // namespace platform::render
