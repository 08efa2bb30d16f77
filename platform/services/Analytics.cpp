/*
 * Makes each tracking id's tracker on its first request, under the mutex, so concurrent callers
 * share one tracker.
 */
#include "platform/services/Analytics.h"

namespace platform::services {

std::shared_ptr<AnalyticsTracker> Analytics::tracker(const std::string& trackingID) {
  std::lock_guard lock(mutex_);
  auto& tracker = trackers_[trackingID];
  if (!tracker) {
    tracker = std::make_shared<AnalyticsTracker>(trackingID, weak_from_this());
  }
  return tracker;
}

}  // namespace platform::services
