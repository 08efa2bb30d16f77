#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// One cookie of the session's store. `domain` starts with "." when the cookie also goes to the
// domain's subdomains, and is the bare host for a host-only cookie.
struct HTTPCookie {
  std::string name;
  std::string value;
  std::string domain;
  std::string path;
  bool secure = false;
  bool httpOnly = false;
  // Seconds since 1970; nothing for a cookie that lasts the session.
  std::optional<std::int64_t> expiresDate;

  bool operator==(const HTTPCookie&) const = default;
};

}  // namespace platform
