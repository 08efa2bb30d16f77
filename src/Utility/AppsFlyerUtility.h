#pragma once

#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/services/AttributionTracker.h"

namespace orvek {

// Connects the kit to the install-attribution tracker: configures it with the developer key and
// store app id from the server's configuration, and reports a launch each time the host app
// becomes active. The configuration lives in the tracker; this class keeps nothing.
//
// The single instance exists from the first setupWithDevKey() (in practice the first
// configuration reply): activations before it are not this adapter's to report.
class AppsFlyerUtility : public std::enable_shared_from_this<AppsFlyerUtility> {
 public:
  // The single instance; making it registers for "evt_AppDidBecomeActive".
  static std::shared_ptr<AppsFlyerUtility> getInstance();

  // The tracker every part of the kit reports to (the overlay's launch after a login, the
  // account-server client's "appsflyer_id").
  static std::shared_ptr<platform::services::AttributionTracker> sharedTracker();
  // This install's id as the tracker names it.
  static std::string installID();

  // Makes the single instance if needed, then sets the tracker's developer key and its store app
  // id, in that order. Every configuration reply calls it again; the values simply replace the
  // earlier ones.
  static void setupWithDevKey(const std::string& devKey, const std::string& appID);

  void handleAppDidBecomeActive(const platform::Notification& notification);

 private:
  void registerObservers();
};

}  // namespace orvek
