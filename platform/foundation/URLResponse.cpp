#include "platform/foundation/URLResponse.h"

#include <algorithm>

namespace platform {

std::optional<std::string> URLResponse::valueForHTTPHeaderField(std::string_view field) const {
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
  for (const auto& [name, value] : headers_) {
    if (std::equal(name.begin(), name.end(), field.begin(), field.end(),
                   [&](char a, char b) { return lower(a) == lower(b); })) {
      return value;
    }
  }
  return std::nullopt;
}

}  // namespace platform
