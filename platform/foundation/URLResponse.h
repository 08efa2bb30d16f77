#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// What a server answered: the final URL (after redirects), the status, the headers of the last
// response in the order they came, and the raw body. Any status is an answer, 500 included.
class URLResponse {
 public:
  using Header = std::pair<std::string, std::string>;

  URLResponse() = default;
  URLResponse(std::string url, long statusCode, std::vector<Header> headers, std::string body)
      : url_(std::move(url)),
        statusCode_(statusCode),
        headers_(std::move(headers)),
        body_(std::move(body)) {}

  const std::string& url() const { return url_; }
  long statusCode() const { return statusCode_; }
  const std::vector<Header>& allHeaderFields() const { return headers_; }
  // The first header of that name (names compare without regard to case).
  std::optional<std::string> valueForHTTPHeaderField(std::string_view field) const;
  // The body bytes as received (no decoding).
  const std::string& data() const { return body_; }
  // For a request that does not follow redirects, answered with one: the address it leads to,
  // resolved against the request's. Empty otherwise.
  const std::string& redirectURL() const { return redirectURL_; }
  void setRedirectURL(std::string url) { redirectURL_ = std::move(url); }

 private:
  std::string url_;
  long statusCode_ = 0;
  std::vector<Header> headers_;
  std::string body_;
  std::string redirectURL_;
};

}  // namespace platform
