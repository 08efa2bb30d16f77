#include "platform/packs/URLSessionImageFetcher.h"

#include <optional>
#include <utility>

#include "platform/foundation/URLRequest.h"
#include "platform/foundation/URLResponse.h"
#include "platform/foundation/URLSession.h"
#include "platform/foundation/Value.h"

namespace platform::ui {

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
      });
}

}  // namespace platform::ui
