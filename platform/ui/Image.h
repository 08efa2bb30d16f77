#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {

// An image handle: where it came from (a name in a bundle, or a URL), its size in points, how it
// stretches and its pixels; tests compare images by name or URL. PNG pixels are decoded once, when
// the image is made from a file or from downloaded bytes (off the main thread for downloads), and
// live as long as the image: drawing never decodes again. JPEG and GIF images carry their size
// only and draw nothing.
class Image : public platform::Object {
 public:
  // The largest image file read from a bundle: far above any picture of the kit, and a bound on
  // what a link to a device or an endless file can make the game read.
  static constexpr std::size_t kMaxFileBytes = std::size_t{16} * 1024 * 1024;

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
  // extension); nullptr when neither is there. Files are read within kMaxFileBytes and only when
  // they are plain files (a FIFO or a device is passed over, with a log line). A file that holds
  // no picture that can be decoded, or more pixels than the decoder's budget, gives an image that
  // draws nothing.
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
  // The image in PNG, JPEG or GIF bytes, with the name, URL, path and scale of `source` and its
  // size in points from the header. nullptr for anything else, and for a picture over the
  // decoder's pixel budget (logged). PNG pixels are decoded here: call it off the main thread for
  // large data.
  static std::shared_ptr<Image> withData(const platform::Data& data, Source source);
  // Bytes that came from `sourceURL`.
  static std::shared_ptr<Image> withData(const platform::Data& data, std::string sourceURL = {});

  const std::string& name() const { return source_.name; }
  const std::string& url() const { return source_.url; }
  const std::filesystem::path& path() const { return source_.path; }
  // In points (pixels divided by the scale).
  Size size() const { return source_.size; }
  double scale() const { return source_.scale; }
  // The decoded pixels; nullptr for an image that only names a file or a URL, or whose data could
  // not be decoded (a JPEG or GIF, a broken or oversized PNG).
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
