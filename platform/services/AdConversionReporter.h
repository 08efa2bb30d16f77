#pragma once

#include <string>

namespace platform::services {

// Reports an advertising conversion to the ad network.
class AdConversionReporter {
 public:
  virtual ~AdConversionReporter() = default;

  // A repeatable conversion counts every time; one that is not counts once per install.
  virtual void report(const std::string& conversionID, const std::string& label,
                      const std::string& value, bool repeatable) = 0;
};

}  // namespace platform::services
