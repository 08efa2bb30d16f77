#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// One HTTP request as the caller describes it: the URL text, GET or POST, headers in the order they
// were set, the body bytes and a timeout. URLSession sends exactly these headers and this body.
class URLRequest {
 public:
  enum class Method { GET, POST };
  using Header = std::pair<std::string, std::string>;

  static constexpr double kDefaultTimeoutInterval = 60.0;

  URLRequest() = default;
  explicit URLRequest(std::string url) : url_(std::move(url)) {}

  const std::string& url() const { return url_; }
  void setURL(std::string url) { url_ = std::move(url); }

  Method httpMethod() const { return method_; }
  void setHTTPMethod(Method method) { method_ = method; }

  // Raw bytes; sent only with POST.
  const std::string& httpBody() const { return body_; }
  void setHTTPBody(std::string body) { body_ = std::move(body); }

  // Seconds the whole exchange may take before it fails; a value that is not positive means the
  // default.
  double timeoutInterval() const { return timeout_; }
  void setTimeoutInterval(double seconds);

  // Whether the session follows the server's redirects (the default) or answers with the redirect
  // itself, its status, Location and the address it leads to (URLResponse::redirectURL), so that
  // the caller decides on each hop. Answered so, a request is handed any address that is a URL,
  // of any scheme: the caller applies the session's rule (URLSession::allowsRedirect) before it
  // goes on. A redirect to what is no URL ends the request with nothing.
  bool followsRedirects() const { return followsRedirects_; }
  void setFollowsRedirects(bool follows) { followsRedirects_ = follows; }

  // Sets a header, replacing the value of one already set under the same name (names compare
  // without regard to case) or else appending it. A name that is not an HTTP token, or a value
  // holding a line break or a zero byte, is refused: it could smuggle extra header lines onto the
  // wire. Returns whether the header was taken.
  bool setValue(std::string value, std::string_view forHTTPHeaderField);
  std::optional<std::string> valueForHTTPHeaderField(std::string_view field) const;
  const std::vector<Header>& allHTTPHeaderFields() const { return headers_; }

  // The URL with every byte that may not stand in a URL (controls, space, non-ASCII and
  // "<>\"{}|\\^`") percent-encoded; everything else, existing escapes included, is kept.
  static std::string percentEncodeDisallowed(std::string_view url);

 private:
  std::string url_;
  Method method_ = Method::GET;
  std::string body_;
  double timeout_ = kDefaultTimeoutInterval;
  bool followsRedirects_ = true;
  std::vector<Header> headers_;
};

}  // namespace platform
