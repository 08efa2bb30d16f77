#pragma once

#include <memory>
#include <string>

namespace platform::services {

class Analytics;

// The analytics tracker of one tracking id: it remembers the screen on show and sends screen
// views of it through the Analytics service that made it.
class AnalyticsTracker {
 public:
  AnalyticsTracker(std::string trackingID, std::weak_ptr<Analytics> analytics)
      : trackingID_(std::move(trackingID)), analytics_(std::move(analytics)) {}

  const std::string& trackingID() const { return trackingID_; }
  void setScreenName(std::string screenName) { screenName_ = std::move(screenName); }
  const std::string& screenName() const { return screenName_; }
  // One view of the current screen. A tracker whose service has been replaced sends nothing.
  void sendScreenView();

 private:
  std::string trackingID_;
  std::weak_ptr<Analytics> analytics_;
  std::string screenName_;
};

}  // namespace platform::services
