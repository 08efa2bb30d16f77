/*
 * Test analytics service. Screen views sent by its trackers land in a list, in send order, for
 * tests to compare.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/services/Analytics.h"

namespace platform::services {

// Analytics for tests: records every screen view sent.
class FakeAnalytics : public Analytics {
 public:
  struct ScreenView {
    std::string trackingID;
    std::string screenName;
    bool operator==(const ScreenView&) const = default;
  };

  const std::vector<ScreenView>& screenViews() const { return screenViews_; }

 protected:
  // Reached from AnalyticsTracker::sendScreenView with the tracker's id and its current screen
  // name, which is empty until one is set.
  void sendScreenView(const std::string& trackingID, const std::string& screenName) override {
    screenViews_.push_back({trackingID, screenName});
  }

 private:
  std::vector<ScreenView> screenViews_;
};

}  // namespace platform::services
