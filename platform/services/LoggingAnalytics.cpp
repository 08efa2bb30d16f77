/*
 * Writes each screen view as one log line naming the screen and then the tracker.
 */
#include "platform/services/LoggingAnalytics.h"

#include "platform/foundation/Log.h"

namespace platform::services {

void LoggingAnalytics::sendScreenView(const std::string& trackingID,
                                      const std::string& screenName) {
  Log::write("Analytics: screen view \"" + Log::outside(screenName) + "\" for tracker " +
             Log::outside(trackingID));
}

}  // namespace platform::services
