#pragma once

#include <cstddef>
#include <string>

namespace orvek::server {

// Unguessable texts from the system's cryptographic generator: tokens and one-time codes.
class RandomText {
 public:
  // `bytes` random bytes as lower-case hex (twice as many characters).
  static std::string hex(std::size_t bytes);
  // `count` decimal digits, each uniform.
  static std::string digits(std::size_t count);
};

}  // namespace orvek::server
