/*
 * Makes Image handles from bundle files, raw bytes, bitmaps or bare names. named() tries a
 * double-resolution file and then a plain one, reading each through a size-bounded reader, and
 * hands the bytes to withData(). withData() reads the header, checks the pixel budget, derives the
 * size in points as pixels divided by scale, and decodes the pixels. A process-wide resolver,
 * guarded by a mutex, can replace the bundle lookup behind named(name). resizableImage() returns a
 * copy that shares the same bitmap.
 */
#include "platform/ui/Image.h"

#include <cstdio>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ImageDecoder.h"

namespace platform::ui {
namespace {

// The bytes of a bundle image, read through the one bounded reader of the kit's files. Nothing
// when the file is missing; a file that is there but refused (no plain file, too large,
// unreadable) is logged, so a bundle that hangs or bloats is seen for what it is.
std::optional<platform::Data> readImageFile(const std::filesystem::path& path) {
  // Symbolic links are followed, and the read stops at kMaxFileBytes.
  auto file = AtomicFile::read(path, AtomicFile::Links::Follow, Image::kMaxFileBytes);
  // A missing file is not logged: a missing @2x variant is the normal case when named() tries both
  // files.
  if (file.status == AtomicFile::ReadStatus::Missing) {
    return std::nullopt;
  }
  if (file.status != AtomicFile::ReadStatus::Ok) {
    platform::Log::write("Image: " + platform::Log::outside(path.string()) + " is not read (" +
                         file.error.message() + ")");
    return std::nullopt;
  }
  return platform::Data{{file.contents.begin(), file.contents.end()}};
}

// Function-local statics are built on first use with thread-safe initialisation. The resolver slot
// is only read or written while this mutex is held.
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
  // The first file that exists decides the result. An undecodable @2x file never falls back to the
  // plain file.
  for (const auto& [path, scale] : candidates) {
    const auto bytes = readImageFile(path);
    if (!bytes) {
      continue;
    }
    Source source{std::string(name), {}, path, {}, scale};
    if (auto image = withData(*bytes, source)) {
      return image;
    }
    // The file is there but holds nothing to draw: the name still resolves, as it does on the
    // phone, to an image of no size.
    return std::make_shared<Image>(std::move(source));
  }
  return nullptr;
}

std::shared_ptr<Image> Image::named(std::string_view name) {
  // The resolver is copied under the lock and called outside it, so a resolver may itself call
  // named() or setResolver() without deadlocking on the non-recursive mutex.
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
  // Written as !(scale > 0) so that zero, negative and NaN scales all become 1.
  if (!(scale > 0)) {
    scale = 1;
  }
  // Example: a 200 by 100 bitmap at scale 2 is 100 by 50 points, and a null bitmap gives a zero
  // size.
  const Size points = bitmap ? Size{bitmap->width() / scale, bitmap->height() / scale} : Size{};
  auto image = std::make_shared<Image>(Source{std::move(name), {}, {}, points, scale});
  image->bitmap_ = std::move(bitmap);
  return image;
}

std::shared_ptr<Image> Image::fromValue(const platform::Value& value) {
  // An Image object comes back as it is, a string goes through the resolver, and any other value
  // gives nullptr.
  if (auto image = value.objectAs<Image>()) {
    return image;
  }
  const auto* text = value.string();
  return text ? named(*text) : nullptr;
}

std::shared_ptr<Image> Image::withData(const platform::Data& data, Source source) {
  const auto header = ImageDecoder::header(data.bytes);
  // The URL labels log lines when set; otherwise the file path does.
  const std::string& from = source.url.empty() ? source.path.string() : source.url;
  // Unknown formats and pictures over the budget give nullptr, which named() turns into an image
  // of no size.
  if (!header || !ImageDecoder::withinBudget(*header, from)) {
    return nullptr;
  }
  if (!(source.scale > 0)) {
    source.scale = 1;
  }
  // The size is set from the header even when decoding yields nothing. A JPEG or GIF therefore has
  // its size but a null bitmap. Example: a 64 by 32 PNG at scale 2 is 32 by 16 points.
  source.size = Size{header->width / source.scale, header->height / source.scale};
  auto bitmap = ImageDecoder::decode(data.bytes, from);
  auto image = std::make_shared<Image>(std::move(source));
  image->bitmap_ = std::move(bitmap);
  return image;
}

std::shared_ptr<Image> Image::withData(const platform::Data& data, std::string sourceURL) {
  return withData(data, Source{{}, std::move(sourceURL), {}, {}, 1.0});
}

std::shared_ptr<Image> Image::resizableImage(EdgeInsets capInsets, ResizingMode mode) const {
  // Only the copy becomes resizable; the original keeps its settings and shares its pixels with
  // the copy.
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
  // %g drops trailing zeros, giving "<image 32x16>"; longer output is cut to fit the 64-byte
  // buffer.
  std::snprintf(buffer, sizeof buffer, "<image %gx%g>", source_.size.width, source_.size.height);
  return buffer;
}

}  // namespace platform::ui
