#include "Utility/ImageHelper.h"

#include <filesystem>
#include <optional>
#include <string>

#include "Utility/XUtility.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Image.h"

namespace orvek {

namespace {

void logRefused(const std::filesystem::path& path, const char* why) {
  platform::Log::write("ImageHelper: " + platform::Log::outside(path.string()) + " " + why);
}

// The file's bytes, or nothing when it is too large or cannot be read. The size is checked by the
// reader itself, on the file it opened, so a file swapped or growing meanwhile is bounded too.
std::optional<platform::Data> readImageFile(const std::filesystem::path& path) {
  const auto file = platform::AtomicFile::read(path, platform::AtomicFile::Links::Follow,
                                               ImageHelper::kMaxFileBytes);
  if (file.status != platform::AtomicFile::ReadStatus::Ok) {
    logRefused(path, "is too large or cannot be opened");
    return std::nullopt;
  }
  platform::Data data;
  data.bytes.assign(file.contents.begin(), file.contents.end());
  return data;
}

}  // namespace

std::shared_ptr<platform::ui::Image> ImageHelper::getImageNamed(std::string_view name) {
  const auto bundle = XUtility::getInstance()->frameworkBundle();
  return bundle ? platform::ui::Image::named(name, bundle->resourcePath()) : nullptr;
}

std::shared_ptr<platform::ui::Image> ImageHelper::getImageFromFrameWorkClass(
    std::string_view bundleIdentifier, std::string_view andName) {
  const auto bundle = platform::Bundle::withIdentifier(bundleIdentifier);
  if (!bundle) {
    return nullptr;
  }
  // Only a regular file directly in the bundle folder: no name leaves it, and no pipe can block
  // the game's thread.
  const auto path = bundle->pathForResource(andName, "png");
  if (!path) {
    return nullptr;
  }
  const auto data = readImageFile(*path);
  if (!data) {
    return nullptr;
  }
  auto image = platform::ui::Image::withData(*data, {std::string(andName), {}, *path, {}, 1.0});
  if (!image) {
    logRefused(*path, "is not an image");
  }
  return image;
}

}  // namespace orvek
