/*
 * Makes one instance of the attribution adapter, which observes the host's activation event. It
 * forwards configuration and launches to the platform's attribution tracker, looked up afresh on
 * each call.
 */
#include "Utility/AppsFlyerUtility.h"

#include "Utility/EventNames.h"
#include "Utility/HostEvents.h"
#include "Utility/SingleInstance.h"
#include "platform/services/Services.h"

namespace orvek {

std::shared_ptr<AppsFlyerUtility> AppsFlyerUtility::getInstance() {
  return SingleInstance<AppsFlyerUtility>::get([] {
    auto instance = std::make_shared<AppsFlyerUtility>();
    // Registration calls shared_from_this, which only works once a shared_ptr owns the object.
    // That is why it runs after make_shared and not in the constructor.
    instance->registerObservers();
    return instance;
  });
}

std::shared_ptr<platform::services::AttributionTracker> AppsFlyerUtility::sharedTracker() {
  return platform::services::Services::attributionTracker();
}

std::string AppsFlyerUtility::installID() {
  return sharedTracker()->installID();
}

void AppsFlyerUtility::setupWithDevKey(const std::string& devKey, const std::string& appID) {
  getInstance();
  const auto tracker = sharedTracker();
  tracker->setDevKey(devKey);
  tracker->setAppID(appID);
}

void AppsFlyerUtility::handleAppDidBecomeActive(const platform::Notification& /*notification*/) {
  sharedTracker()->trackAppLaunch();
}

void AppsFlyerUtility::registerObservers() {
  HostEvents::observe(shared_from_this(),
                      {{Event_AppDidBecomeActive, &AppsFlyerUtility::handleAppDidBecomeActive}});
}

}  // namespace orvek
