#pragma once

#include <cstdint>
#include <string>

namespace platform::services {

// What an outside service reports when it could not do what was asked. The code is the service's
// own; callers of these clients only tell "an error" from "no error", so no codes are shared.
struct ServiceError {
  std::string domain;
  std::int64_t code = 0;
  std::string message;

  // The answer of a stand-in that has no real service behind it.
  static ServiceError unavailable(const std::string& service) {
    return ServiceError{service, 1, service + " is not available on this device"};
  }

  bool operator==(const ServiceError&) const = default;
};

}  // namespace platform::services
