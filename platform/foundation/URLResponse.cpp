/*
 * Finds a response header by scanning the headers in arrival order without regard to case, so the
 * first of repeated fields wins.
 */
#include "platform/foundation/URLResponse.h"

#include <algorithm>

#include "platform/foundation/AsciiText.h"

namespace platform {

std::optional<std::string> URLResponse::valueForHTTPHeaderField(std::string_view field) const {
  for (const auto& [name, value] : headers_) {
    if (AsciiText::equalsIgnoringCase(name, field)) {
      return value;
    }
  }
  return std::nullopt;
}

}  // namespace platform
