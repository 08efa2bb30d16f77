#pragma once

#include <cstdint>

#include "platform/foundation/URLResponse.h"
#include "platform/packs/ImageFetcher.h"

namespace platform::ui {

// Fetches images with a GET on the shared URL session and decodes them, both off the main thread.
// A transport error, a status outside 2xx, bytes that are not a PNG, JPEG or GIF image, or a
// picture over the decoder's pixel budget give nullptr.
class URLSessionImageFetcher : public ImageFetcher {
 public:
  void fetch(const std::string& url, Completion completion) override;

  // What decoding a reply costs the session (URLSession::DecodeCost): the pixels its header
  // declares, so a small file of a large picture is decoded where it holds up no other request.
  static std::uint64_t decodeCost(const platform::URLResponse& response);
};

}  // namespace platform::ui
