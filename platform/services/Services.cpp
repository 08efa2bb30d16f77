#include "platform/services/Services.h"

#include <mutex>
#include <utility>

#include "platform/services/LocalAttributionTracker.h"
#include "platform/services/LoggingAdConversionReporter.h"
#include "platform/services/LoggingAnalytics.h"
#include "platform/services/SandboxStore.h"
#include "platform/services/UnavailableFacebookClient.h"
#include "platform/services/UnavailableGoogleSignInClient.h"

namespace platform::services {

namespace {

struct Registry {
  std::mutex mutex;
  std::shared_ptr<Store> store;
  std::shared_ptr<FacebookClient> facebookClient;
  std::shared_ptr<GoogleSignInClient> googleSignInClient;
  std::shared_ptr<Analytics> analytics;
  std::shared_ptr<AdConversionReporter> adConversionReporter;
  std::shared_ptr<AttributionTracker> attributionTracker;
};

// Never destroyed: a single instance of the kit may still reach a service while the process
// exits, after function-local statics have started to go.
Registry& registry() {
  // The union's empty destructor means Registry's destructor never runs. The mutex and every
  // installed service stay usable during exit, and those services are never destroyed.
  union Immortal {
    Immortal() : value() {}
    ~Immortal() {}
    Registry value;
  };
  static Immortal immortal;
  return immortal.value;
}

// The installed service, or a new default one.
template <class Interface, class Default>
std::shared_ptr<Interface> lazily(std::shared_ptr<Interface> Registry::*slot) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // The default is built while the lock is held, so two threads racing on the first call get the
  // same instance. Because std::mutex is not recursive, a default's constructor must not call back
  // into Services.
  auto& service = r.*slot;
  if (!service) {
    service = std::make_shared<Default>();
  }
  // The caller gets its own reference, so it keeps a working service even after a setter replaces
  // the slot.
  return service;
}

template <class Interface>
void install(std::shared_ptr<Interface> Registry::*slot, std::shared_ptr<Interface> service) {
  std::shared_ptr<Interface> old;
  {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // If `old` held the last reference, the service is destroyed at the end of this function,
    // after the lock is released.
    old = std::exchange(r.*slot, std::move(service));
  }
  // `old` goes outside the lock: its destructor may reach the registry again.
}

}  // namespace

std::shared_ptr<Store> Services::store() {
  // The default SandboxStore is made with make_shared, as its weak products requests need, and it
  // uses defaultFolder().
  return lazily<Store, SandboxStore>(&Registry::store);
}
void Services::setStore(std::shared_ptr<Store> store) {
  install(&Registry::store, std::move(store));
}

std::shared_ptr<FacebookClient> Services::facebookClient() {
  return lazily<FacebookClient, UnavailableFacebookClient>(&Registry::facebookClient);
}
void Services::setFacebookClient(std::shared_ptr<FacebookClient> client) {
  install(&Registry::facebookClient, std::move(client));
}

std::shared_ptr<GoogleSignInClient> Services::googleSignInClient() {
  return lazily<GoogleSignInClient, UnavailableGoogleSignInClient>(&Registry::googleSignInClient);
}
void Services::setGoogleSignInClient(std::shared_ptr<GoogleSignInClient> client) {
  install(&Registry::googleSignInClient, std::move(client));
}

std::shared_ptr<Analytics> Services::analytics() {
  return lazily<Analytics, LoggingAnalytics>(&Registry::analytics);
}
void Services::setAnalytics(std::shared_ptr<Analytics> analytics) {
  install(&Registry::analytics, std::move(analytics));
}

std::shared_ptr<AdConversionReporter> Services::adConversionReporter() {
  return lazily<AdConversionReporter, LoggingAdConversionReporter>(&Registry::adConversionReporter);
}
void Services::setAdConversionReporter(std::shared_ptr<AdConversionReporter> reporter) {
  install(&Registry::adConversionReporter, std::move(reporter));
}

std::shared_ptr<AttributionTracker> Services::attributionTracker() {
  return lazily<AttributionTracker, LocalAttributionTracker>(&Registry::attributionTracker);
}
void Services::setAttributionTracker(std::shared_ptr<AttributionTracker> tracker) {
  install(&Registry::attributionTracker, std::move(tracker));
}

void Services::reset() {
  // The slots are cleared one at a time, each under its own lock, so no single moment sees them
  // all empty at once.
  setStore(nullptr);
  setFacebookClient(nullptr);
  setGoogleSignInClient(nullptr);
  setAnalytics(nullptr);
  setAdConversionReporter(nullptr);
  setAttributionTracker(nullptr);
}

}  // namespace platform::services
