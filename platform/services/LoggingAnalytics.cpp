#include "platform/services/LoggingAnalytics.h"

#include "platform/foundation/Log.h"

namespace platform::services {

void LoggingAnalytics::sendScreenView(const std::string& trackingID,
                                      const std::string& screenName) {
  Log::write("Analytics: screen view \"" + screenName + "\" for tracker " + trackingID);
}

}  // namespace platform::services
