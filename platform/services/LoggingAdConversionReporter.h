#pragma once

#include "platform/services/AdConversionReporter.h"

namespace platform::services {

// Ad conversions with no network behind them: each report becomes one log line.
class LoggingAdConversionReporter : public AdConversionReporter {
 public:
  void report(const std::string& conversionID, const std::string& label, const std::string& value,
              bool repeatable) override;
};

}  // namespace platform::services
