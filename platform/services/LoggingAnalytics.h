#pragma once

#include "platform/services/Analytics.h"

namespace platform::services {

// Analytics with no service behind it: each screen view becomes one log line.
class LoggingAnalytics : public Analytics {
 protected:
  void sendScreenView(const std::string& trackingID, const std::string& screenName) override;
};

}  // namespace platform::services
