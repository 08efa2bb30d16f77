#pragma once

#include <string>

namespace platform::services {

// The install-attribution tracker: tells the attribution service that the app was launched,
// and names this install.
class AttributionTracker {
 public:
  virtual ~AttributionTracker() = default;

  // The developer key is a secret: no implementation logs it.
  virtual void setDevKey(std::string devKey) = 0;
  // The app's id in the store.
  virtual void setAppID(std::string appID) = 0;
  virtual void trackAppLaunch() = 0;
  // This install's id: the same text for as long as the app stays installed.
  virtual std::string installID() const = 0;
};

}  // namespace platform::services
