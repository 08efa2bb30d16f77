/*
 * Fetches a page for the web view over http or https without following redirects itself. The
 * decode step turns a reply into a Value: the redirect address, the plain text of a 2xx body, or
 * nothing. The completion turns that Value into a shown, redirected or failed Page.
 */
#include "platform/ui/URLSessionWebPageFetcher.h"

#include <string_view>
#include <utility>

#include "platform/foundation/AsciiText.h"
#include "platform/foundation/URLRequest.h"
#include "platform/foundation/URLResponse.h"
#include "platform/foundation/URLSession.h"
#include "platform/ui/HTMLText.h"

namespace platform::ui {
namespace {

bool hasScheme(std::string_view address, std::string_view scheme) {
  return address.size() > scheme.size() &&
         AsciiText::equalsIgnoringCase(address.substr(0, scheme.size()), scheme);
}

bool isWebAddress(std::string_view address) {
  return hasScheme(address, "https://") || hasScheme(address, "http://");
}

}  // namespace

void URLSessionWebPageFetcher::fetch(const platform::URL& url, Completion completion) {
  if (!isWebAddress(url.absoluteString)) {
    completion(Page::failed("not a web address"));
    return;
  }
  URLRequest request(url.absoluteString);
  request.setHTTPMethod(URLRequest::Method::GET);
  // The web view puts each redirect to its delegate before it goes on.
  request.setFollowsRedirects(false);
  auto decode = [](const URLResponse& response) -> std::optional<Value> {
    // Checked before the status code, so a reply carrying a redirect address becomes a redirect
    // whatever its status.
    if (!response.redirectURL().empty()) {
      // A redirect decodes as an address, a page as its text.
      return Value(URL{response.redirectURL()});
    }
    if (response.statusCode() < 200 || response.statusCode() >= 300) {
      return std::nullopt;
    }
    return Value(HTMLText::plainText(response.data()));
  };
  URLSession::shared().decodingTask(
      std::move(request), std::move(decode),
      [completion = std::move(completion)](std::optional<Value> decoded) {
        // Text is checked first, then an address. An empty result or any other value becomes a
        // failure.
        if (const std::string* text = decoded ? decoded->string() : nullptr) {
          completion(Page::shown(*text));
        } else if (const URL* next = decoded ? decoded->url() : nullptr) {
          completion(Page::redirected(*next));
        } else {
          completion(Page::failed("the page could not be loaded"));
        }
      });
}

}  // namespace platform::ui
