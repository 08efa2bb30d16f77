#include "platform/packs/URLSessionImageFetcher.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "platform/foundation/URLRequest.h"
#include "platform/foundation/URLResponse.h"
#include "platform/foundation/URLSession.h"
#include "platform/foundation/Value.h"
#include "platform/ui/ImageDecoder.h"

namespace platform::ui {

std::uint64_t URLSessionImageFetcher::decodeCost(const URLResponse& response) {
  const std::string& body = response.data();
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
  return std::max<std::uint64_t>(body.size(), ImageDecoder::decodedBytes(bytes));
}

void URLSessionImageFetcher::fetch(const std::string& url, Completion completion) {
  URLRequest request(url);
  request.setHTTPMethod(URLRequest::Method::GET);
  // The pixels are decoded by the session's decoder, off the main thread: a large picture never
  // holds up a frame. The body itself is capped by the session's reply limit.
  auto decode = [url](const URLResponse& response) -> std::optional<Value> {
    if (response.statusCode() < 200 || response.statusCode() >= 300) {
      return std::nullopt;
    }
    const std::string& body = response.data();
    // The image keeps the URL it was asked for, which is what callers set and compare.
    auto image = Image::withData(platform::Data{{body.begin(), body.end()}}, url);
    if (!image) {
      return std::nullopt;
    }
    return Value(std::move(image));
  };
  URLSession::shared().decodingTask(
      std::move(request), std::move(decode),
      [completion = std::move(completion)](std::optional<Value> decoded) {
        if (completion) {
          completion(decoded ? decoded->objectAs<Image>() : nullptr);
        }
      },
      &URLSessionImageFetcher::decodeCost);
}

}  // namespace platform::ui
