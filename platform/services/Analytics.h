#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/services/AnalyticsTracker.h"

namespace platform::services {

// The analytics service: one tracker per tracking id, and what becomes of their screen views.
class Analytics : public std::enable_shared_from_this<Analytics> {
 public:
  virtual ~Analytics() = default;

  // The tracker for `trackingID`, made on first use; the same tracker every time after.
  std::shared_ptr<AnalyticsTracker> tracker(const std::string& trackingID);

 protected:
  friend class AnalyticsTracker;
  virtual void sendScreenView(const std::string& trackingID, const std::string& screenName) = 0;

 private:
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<AnalyticsTracker>, std::less<>> trackers_;
};

}  // namespace platform::services
