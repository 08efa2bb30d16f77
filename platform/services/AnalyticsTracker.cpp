/*
 * Sends a tracker's screen view through its service, but only while that service still exists.
 */
#include "platform/services/AnalyticsTracker.h"

#include "platform/services/Analytics.h"

namespace platform::services {

void AnalyticsTracker::sendScreenView() {
  if (auto analytics = analytics_.lock()) {
    analytics->sendScreenView(trackingID_, screenName_);
  }
}

}  // namespace platform::services
