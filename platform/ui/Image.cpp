#include "platform/ui/Image.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/foundation/Environment.h"

namespace platform::ui {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t bigEndian(const Bytes& b, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    value = (value << 8) | b[at + i];
  }
  return value;
}

// Pixel size from the header of a PNG, GIF or JPEG file; nothing for other data.
std::optional<Size> pixelSize(const Bytes& b) {
  static const std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (b.size() >= 24 && std::equal(std::begin(kPng), std::end(kPng), b.begin())) {
    return Size{static_cast<double>(bigEndian(b, 16, 4)), static_cast<double>(bigEndian(b, 20, 4))};
  }
  if (b.size() >= 10 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F') {
    return Size{static_cast<double>(b[6] | (b[7] << 8)), static_cast<double>(b[8] | (b[9] << 8))};
  }
  if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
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
        return Size{static_cast<double>(bigEndian(b, at + 7, 2)),
                    static_cast<double>(bigEndian(b, at + 5, 2))};
      }
      at += 2 + length;
    }
    return Size{};
  }
  return std::nullopt;
}

std::optional<Bytes> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::mutex& resolverMutex() {
  static std::mutex mutex;
  return mutex;
}

Image::Resolver& resolverSlot() {
  static Image::Resolver resolver;
  return resolver;
}

}  // namespace

std::shared_ptr<Image> Image::named(std::string_view name,
                                    const std::filesystem::path& bundleDirectory) {
  if (name.empty()) {
    return nullptr;
  }
  const std::filesystem::path asked(name);
  const bool hasExtension = asked.has_extension();
  const std::string stem = hasExtension ? asked.stem().string() : std::string(name);
  const std::string extension = hasExtension ? asked.extension().string() : ".png";
  const auto folder = bundleDirectory / asked.parent_path();
  // The double-resolution file first, as on a high-density screen.
  const std::pair<std::filesystem::path, double> candidates[] = {
      {folder / (stem + "@2x" + extension), 2.0},
      {folder / (stem + extension), 1.0},
  };
  for (const auto& [path, scale] : candidates) {
    auto bytes = readFile(path);
    if (!bytes) {
      continue;
    }
    const Size pixels = pixelSize(*bytes).value_or(Size{});
    return std::make_shared<Image>(Source{
        std::string(name), {}, path, Size{pixels.width / scale, pixels.height / scale}, scale});
  }
  return nullptr;
}

std::shared_ptr<Image> Image::named(std::string_view name) {
  Resolver resolver;
  {
    std::lock_guard lock(resolverMutex());
    resolver = resolverSlot();
  }
  return resolver ? resolver(name) : named(name, Environment::mainBundleDirectory());
}

void Image::setResolver(Resolver resolver) {
  std::lock_guard lock(resolverMutex());
  resolverSlot() = std::move(resolver);
}

std::shared_ptr<Image> Image::withName(std::string name, Size size) {
  return std::make_shared<Image>(Source{std::move(name), {}, {}, size, 1.0});
}

std::shared_ptr<Image> Image::withBitmap(std::string name, std::shared_ptr<const Bitmap> bitmap,
                                         double scale) {
  if (!(scale > 0)) {
    scale = 1;
  }
  const Size points = bitmap ? Size{bitmap->width() / scale, bitmap->height() / scale} : Size{};
  auto image = std::make_shared<Image>(Source{std::move(name), {}, {}, points, scale});
  image->bitmap_ = std::move(bitmap);
  return image;
}

std::shared_ptr<Image> Image::fromValue(const platform::Value& value) {
  if (auto image = value.objectAs<Image>()) {
    return image;
  }
  const auto* text = value.string();
  return text ? named(*text) : nullptr;
}

std::shared_ptr<Image> Image::withData(const platform::Data& data, std::string sourceURL) {
  const auto pixels = pixelSize(data.bytes);
  if (!pixels) {
    return nullptr;
  }
  return std::make_shared<Image>(Source{{}, std::move(sourceURL), {}, *pixels, 1.0});
}

std::shared_ptr<Image> Image::resizableImage(EdgeInsets capInsets, ResizingMode mode) const {
  auto copy = std::make_shared<Image>(source_);
  copy->bitmap_ = bitmap_;
  copy->resizable_ = true;
  copy->capInsets_ = capInsets;
  copy->resizingMode_ = mode;
  return copy;
}

std::string Image::describe() const {
  if (!source_.name.empty()) {
    return source_.name;
  }
  if (!source_.url.empty()) {
    return source_.url;
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "<image %gx%g>", source_.size.width, source_.size.height);
  return buffer;
}

}  // namespace platform::ui
