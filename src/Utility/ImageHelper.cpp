#include "Utility/ImageHelper.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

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

// The file's bytes, or nothing when it is too large or cannot be read.
std::optional<platform::Data> readImageFile(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > ImageHelper::kMaxFileBytes) {
    logRefused(path, "is too large or unreadable");
    return std::nullopt;
  }
  const auto file = platform::AtomicFile::read(path);
  if (file.status != platform::AtomicFile::ReadStatus::Ok) {
    logRefused(path, "cannot be opened");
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
  const auto decoded = platform::ui::Image::withData(*data);
  if (!decoded) {
    logRefused(*path, "is not an image");
    return nullptr;
  }
  return std::make_shared<platform::ui::Image>(
      platform::ui::Image::Source{std::string(andName), {}, *path, decoded->size(), 1.0});
}

}  // namespace orvek
