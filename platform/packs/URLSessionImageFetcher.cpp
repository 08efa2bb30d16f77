#include "platform/packs/URLSessionImageFetcher.h"

#include <optional>
#include <utility>

#include "platform/foundation/URLRequest.h"
#include "platform/foundation/URLResponse.h"
#include "platform/foundation/URLSession.h"

namespace platform::ui {

void URLSessionImageFetcher::fetch(const std::string& url, Completion completion) {
  URLRequest request(url);
  request.setHTTPMethod(URLRequest::Method::GET);
  URLSession::shared().dataTask(std::move(request), [url, completion = std::move(completion)](
                                                        std::optional<URLResponse> response) {
    std::shared_ptr<Image> image;
    if (response && response->statusCode() >= 200 && response->statusCode() < 300) {
      const std::string& body = response->data();
      // The image keeps the URL it was asked for, which is what callers set and compare.
      image = Image::withData(platform::Data{{body.begin(), body.end()}}, url);
    }
    if (completion) {
      completion(std::move(image));
    }
  });
}

}  // namespace platform::ui
