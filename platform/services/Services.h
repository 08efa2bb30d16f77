#pragma once

#include <memory>

#include "platform/services/AdConversionReporter.h"
#include "platform/services/Analytics.h"
#include "platform/services/AttributionTracker.h"
#include "platform/services/FacebookClient.h"
#include "platform/services/GoogleSignInClient.h"
#include "platform/services/Store.h"

namespace platform::services {

// Where the kit finds the outside services. Each getter makes the default stand-in on first
// use (the sandbox store, unavailable Facebook and Google clients, analytics, conversions and
// attribution that only log) and hands out the same one after; a setter installs another one
// (a fake in tests, a configured SandboxStore in a host). Thread-safe.
//
// Stand-ins that keep files read Environment::dataDirectory() when they are made: set the
// folder before the first getter, or reset() after changing it.
class Services {
 public:
  static std::shared_ptr<Store> store();
  static void setStore(std::shared_ptr<Store> store);

  static std::shared_ptr<FacebookClient> facebookClient();
  static void setFacebookClient(std::shared_ptr<FacebookClient> client);

  static std::shared_ptr<GoogleSignInClient> googleSignInClient();
  static void setGoogleSignInClient(std::shared_ptr<GoogleSignInClient> client);

  static std::shared_ptr<Analytics> analytics();
  static void setAnalytics(std::shared_ptr<Analytics> analytics);

  static std::shared_ptr<AdConversionReporter> adConversionReporter();
  static void setAdConversionReporter(std::shared_ptr<AdConversionReporter> reporter);

  static std::shared_ptr<AttributionTracker> attributionTracker();
  static void setAttributionTracker(std::shared_ptr<AttributionTracker> tracker);

  // Forgets every service; the next getter makes a fresh default (tests start clean).
  static void reset();
};

}  // namespace platform::services
