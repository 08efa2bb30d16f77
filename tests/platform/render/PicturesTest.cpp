// Pictures from files and bytes: decoded once, within a pixel budget, read through the bounded
// reader, and drawn from the pixels they were decoded to.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
  image.reset();
  EXPECT_EQ(cache.count(), before);
}

}  // namespace
}  // namespace platform::render
