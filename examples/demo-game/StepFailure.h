#pragma once

#include <stdexcept>
#include <string>

namespace orvek::demo {

// A step of the road did not end as it should. The message says what was expected and what
// happened instead, in words a game developer can act on.
class StepFailure : public std::runtime_error {
 public:
  explicit StepFailure(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace orvek::demo
