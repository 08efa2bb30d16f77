#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Image.h"

namespace platform::ui {

// Gets the image at a URL for the image loader.
class ImageFetcher {
 public:
  // The image, carrying the URL it came from, or nullptr when it could not be had.
  using Completion = std::function<void(std::shared_ptr<Image>)>;

  virtual ~ImageFetcher() = default;

  // Calls `completion` exactly once, on the main thread; it may do so before returning.
  virtual void fetch(const std::string& url, Completion completion) = 0;
};

}  // namespace platform::ui
