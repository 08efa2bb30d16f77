#pragma once

#include "platform/packs/ImageFetcher.h"

namespace platform::ui {

// Fetches images with a GET on the shared URL session and decodes them, both off the main thread.
// A transport error, a status outside 2xx, bytes that are not a PNG, JPEG or GIF image, or a
// picture over the decoder's pixel budget give nullptr.
class URLSessionImageFetcher : public ImageFetcher {
 public:
  void fetch(const std::string& url, Completion completion) override;
};

}  // namespace platform::ui
