#pragma once

#include "Controller/ServerAddresses.h"
#include "Utility/SingleInstance.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/SecureStore.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/services/Services.h"
#include "platform/ui/ComposeViewController.h"
#include "platform/ui/testing/Driver.h"

namespace orvek::testing {

// Port 9 (discard) is closed on a test machine: a connection is refused at once.
inline constexpr const char* kUnreachableServer = "http://127.0.0.1:9";

// Puts the whole kit back as a fresh process would find it, so that no test sees what another
// left behind: every single instance; the platform (Driver::resetPlatform: the run loop emptied
// and on a manual clock at 0, the bus, key window, screen, device, animations, toasts, keyboard
// switch, image loader and first responder); the share sheet's services; the outside services
// back to their default stand-ins; the stores' memory (read again from the data folder set
// then); the server addresses and the bundle cache.
// The server addresses point at a closed loopback port, so that a test which does not set up a
// server of its own gets "no reply" at once and never reaches the network.
// The folders, the log sink and the assertion handler belong to the fixtures and stay as they are.
inline void resetKit() {
  SingleInstanceRegistry::resetAll();
  platform::ui::testing::Driver::resetPlatform();
  platform::ui::ComposeViewController::resetForTesting();
  platform::services::Services::reset();
  platform::UserDefaults::standard().resetForTesting();
  platform::SecureStore::shared().resetForTesting();
  ServerAddresses::reset();
  ServerAddresses::applyConfiguration(platform::Dictionary{{"ServerURL", kUnreachableServer},
                                                           {"GraphURL", kUnreachableServer},
                                                           {"FacebookWebURL", kUnreachableServer}});
  platform::Bundle::resetCache();
}

}  // namespace orvek::testing
