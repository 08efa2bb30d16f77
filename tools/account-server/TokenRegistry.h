#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace orvek::server {

// Access tokens handed out at login. A token belongs to one account and one app, and stops
// working when it expires or its login ends. Not locked: the server's state lock guards it.
class TokenRegistry {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  struct Grant {
    std::string accountId;
    std::string appId;
    TimePoint expiresAt;
  };

  std::string issue(std::string accountId, std::string appId, TimePoint expiresAt);
  // The grant of a token that still works at `now`, or nothing.
  const Grant* find(std::string_view token, TimePoint now) const;
  // Makes the token fail from now on, as if its lifetime had run out. False for an unknown one.
  bool expire(std::string_view token);
  std::size_t expireAllOf(std::string_view accountId);
  void revoke(std::string_view token);

 private:
  std::map<std::string, Grant, std::less<>> grants_;
};

}  // namespace orvek::server
