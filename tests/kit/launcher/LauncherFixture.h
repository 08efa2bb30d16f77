#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Data/SDKConfig.h"
#include "Data/UserData.h"
#include "Orvek.h"
#include "Utility/IAPUtility.h"
#include "View/ATControl/ATButton.h"
#include "View/ATControl/ATMenu.h"
#include "View/ATView.h"
#include "kit/client/KitFixture.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/PropertyList.h"
#include "platform/packs/FakeImageFetcher.h"
#include "platform/packs/ImageLoader.h"
#include "platform/packs/KeyboardManager.h"
#include "platform/packs/Toast.h"
#include "platform/services/FakeFacebookClient.h"
#include "platform/services/FakeStore.h"
#include "platform/services/Services.h"
#include "platform/ui/Application.h"
#include "platform/ui/ComposeViewController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Driver.h"

namespace orvek::testing {

// The kit's resource bundle in the source tree.
inline std::filesystem::path kitResourcesDirectory() {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
         "resources";
}

// One entry point that puts the whole kit back as a fresh process would find it: every single
// instance, the bus and the run loop (KitFixture::resetSingletons), the platform's UI state
// (screen, animations, key window, toasts, first responder: Driver::resetPlatform), the packs'
// switches and loaders, the share sheet's services and the outside services.
inline void resetKit() {
  SingleInstanceRegistry::resetAll();
  platform::NotificationCenter::defaultCenter().reset();
  platform::RunLoop::main().reset();
  platform::ui::testing::Driver::resetPlatform();
  platform::ui::Toast::resetForTesting();
  platform::ui::ImageLoader::shared().resetForTesting();
  platform::ui::KeyboardManager::shared().resetForTesting();
  platform::ui::ComposeViewController::resetForTesting();
  platform::services::Services::reset();
  platform::Bundle::resetCache();
}

// A fresh kit with the game's window (a plain root controller) set up through the facade, a fake
// store, Facebook client and image fetcher, and the kit's bundle installed.
class LauncherFixture : public KitFixture {
 protected:
  void SetUp() override {
    KitFixture::SetUp();
    resetKit();
    platform::Environment::setBundleSearchDirectories({kitResourcesDirectory()});
    // resetKit() emptied the bus and the services: put the fixture's back.
    using namespace platform::services;
    Services::setAnalytics(analytics_);
    Services::setAdConversionReporter(conversions_);
    Services::setAttributionTracker(attribution_);
    Services::setGoogleSignInClient(google_);
    store_ = std::make_shared<FakeStore>();
    Services::setStore(store_);
    facebook_ = std::make_shared<FakeFacebookClient>();
    Services::setFacebookClient(facebook_);
    images_ = std::make_shared<platform::ui::FakeImageFetcher>();
    platform::ui::ImageLoader::shared().setFetcher(images_);
    bus_ = std::make_unique<BusRecorder>();
    writeConfig(platform::Dictionary{{"AppID", "app-1"},
                                     {"AppSecret", "s3cret-key"},
                                     {"AppStoreID", "123"},
                                     {"GoogleSignIn_ClientID", "google-client"}});
    window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
    root_vc_ = std::make_shared<platform::ui::ViewController>();
    window_->setRootViewController(root_vc_);
  }

  void TearDown() override {
    window_.reset();
    root_vc_.reset();
    resetKit();
    platform::Environment::setBundleSearchDirectories({});
    KitFixture::TearDown();
  }

  void writeConfig(const platform::Dictionary& config) {
    ASSERT_TRUE(platform::PropertyList::writeXML(config, root_ / "bundle" / "OrvekConfig.plist"));
    platform::Bundle::resetCache();
  }

  void setUpKit() { Orvek::getInstance()->setupWithWindow(window_, false); }

  std::shared_ptr<ATView> overlay() const { return Orvek::getInstance()->atView(); }
  std::shared_ptr<ATButton> button() const { return overlay()->atButton(); }

  // Lets the launcher's snap and fades run to their end.
  void settle() { platform::RunLoop::main().advance(1.0); }

  std::vector<std::string> namesOf(std::initializer_list<const char*> wanted) const {
    std::vector<std::string> out;
    for (const auto& name : bus_->names()) {
      for (const char* w : wanted) {
        if (name == w) {
          out.push_back(name);
        }
      }
    }
    return out;
  }

  std::shared_ptr<platform::services::FakeStore> store_;
  std::shared_ptr<platform::services::FakeFacebookClient> facebook_;
  std::shared_ptr<platform::ui::FakeImageFetcher> images_;
  std::shared_ptr<platform::ui::Window> window_;
  std::shared_ptr<platform::ui::ViewController> root_vc_;
};

}  // namespace orvek::testing
