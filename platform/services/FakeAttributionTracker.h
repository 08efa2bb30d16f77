/*
 * Test attribution tracker. Each setter and launch call is logged by name and argument in call
 * order, while the last values and the launch count are also kept apart. The install id it answers
 * is whatever the test scripted.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/services/AttributionTracker.h"

namespace platform::services {

// Attribution for tests: records every call in order and answers a scripted install id.
class FakeAttributionTracker : public AttributionTracker {
 public:
  struct Call {
    std::string name;  // "setDevKey", "setAppID" or "trackAppLaunch"
    std::string argument;
    bool operator==(const Call&) const = default;
  };

  void setDevKey(std::string devKey) override {
    // The argument is logged before it is moved into the stored value, so both hold the same text.
    calls_.push_back({"setDevKey", devKey});
    devKey_ = std::move(devKey);
  }
  void setAppID(std::string appID) override {
    calls_.push_back({"setAppID", appID});
    appID_ = std::move(appID);
  }
  void trackAppLaunch() override {
    // A launch has no argument, so it is logged with an empty one.
    calls_.push_back({"trackAppLaunch", ""});
    ++launches_;
  }
  std::string installID() const override { return installID_; }

  void setInstallID(std::string installID) { installID_ = std::move(installID); }

  const std::vector<Call>& calls() const { return calls_; }
  const std::string& devKey() const { return devKey_; }
  const std::string& appID() const { return appID_; }
  int launches() const { return launches_; }

 private:
  std::vector<Call> calls_;
  std::string devKey_;
  std::string appID_;
  int launches_ = 0;
  // Tests that script no install id read this fixed one.
  std::string installID_ = "fake-install-id";
};

}  // namespace platform::services
