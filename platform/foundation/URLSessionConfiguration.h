#pragma once

#include <cstddef>

namespace platform {

// The settings a URL session applies to the requests started after they are set.
struct URLSessionConfiguration {
  static constexpr std::size_t kDefaultMaximumReplyBytes = std::size_t{4} * 1024 * 1024;

  // The largest reply body a request accepts. A reply that announces or delivers more is cut off
  // there: the connection is closed and the request completes with nothing, so a server (or
  // whoever stands in its place) can neither fill the memory nor hold the session's thread.
  std::size_t maximumReplyBytes = kDefaultMaximumReplyBytes;

  bool operator==(const URLSessionConfiguration&) const = default;
};

}  // namespace platform
