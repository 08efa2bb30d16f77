#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {

// An image handle: where it came from (a name in a bundle, or a URL), its size in points and how
// it stretches; tests compare images by name or URL. A drawn picture (a capture of a window)
// carries its pixels as well; files are decoded only by whoever draws them.
class Image : public platform::Object {
 public:
  enum class ResizingMode { Tile, Stretch };
  using Resolver = std::function<std::shared_ptr<Image>(std::string_view name)>;

  struct Source {
    std::string name;
    std::string url;
    std::filesystem::path path;
    Size size;
    double scale = 1;
  };

  explicit Image(Source source) : source_(std::move(source)) {}

  // "<name>@2x.png" or "<name>.png" from a bundle folder ("<name>" itself when it has an
  // extension); nullptr when neither is there.
  static std::shared_ptr<Image> named(std::string_view name,
                                      const std::filesystem::path& bundleDirectory);
  // Through the process-wide resolver; by default the host's main bundle.
  static std::shared_ptr<Image> named(std::string_view name);
  // The storyboard loader installs one that looks in the kit's bundle, then the main bundle.
  // An empty resolver restores the default.
  static void setResolver(Resolver resolver);
  // A handle with only a name (and a size): what fakes and tests hand around.
  static std::shared_ptr<Image> withName(std::string name, Size size = {});
  // A drawn picture: its size in points is the bitmap's size divided by the scale.
  static std::shared_ptr<Image> withBitmap(std::string name, std::shared_ptr<const Bitmap> bitmap,
                                           double scale = 1);
  // An image carried by a value: an Image object, or a name looked up with named(name).
  static std::shared_ptr<Image> fromValue(const platform::Value& value);
  // Decodes the header of PNG, JPEG or GIF bytes; nullptr for anything else.
  static std::shared_ptr<Image> withData(const platform::Data& data, std::string sourceURL = {});

  const std::string& name() const { return source_.name; }
  const std::string& url() const { return source_.url; }
  const std::filesystem::path& path() const { return source_.path; }
  // In points (pixels divided by the scale).
  Size size() const { return source_.size; }
  double scale() const { return source_.scale; }
  // The pixels of a drawn picture; nullptr for an image that only names a file or a URL.
  const std::shared_ptr<const Bitmap>& bitmap() const { return bitmap_; }

  bool isResizable() const { return resizable_; }
  EdgeInsets capInsets() const { return capInsets_; }
  ResizingMode resizingMode() const { return resizingMode_; }
  // A copy of this image that stretches (or tiles) between the cap insets.
  std::shared_ptr<Image> resizableImage(EdgeInsets capInsets,
                                        ResizingMode mode = ResizingMode::Stretch) const;

  // The name, else the URL, else "<image WxH>".
  std::string describe() const override;

 private:
  Source source_;
  std::shared_ptr<const Bitmap> bitmap_;
  bool resizable_ = false;
  EdgeInsets capInsets_;
  ResizingMode resizingMode_ = ResizingMode::Stretch;
};

}  // namespace platform::ui
