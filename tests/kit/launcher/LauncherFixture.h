/*
 * Test base for the launcher tests. On top of KitFixture it points bundle lookup at the kit's
 * resources, installs a fake store, Facebook client and image fetcher, writes a config plist, and
 * builds a window with a plain root controller. SetUp does not hand the window to the Orvek
 * facade; each test calls setUpKit for that itself. TearDown drops the window and controller and
 * empties the bundle search path before the base teardown runs.
 */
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
#include "kit/KitReset.h"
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
  // Four parent steps from this header's path (launcher, kit, tests, then the directory that holds
  // tests) reach the root that holds the resources directory.
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
         "resources";
}

// A fresh kit with the game's window (a plain root controller) set up through the facade, a fake
// store, Facebook client and image fetcher, and the kit's bundle installed.
class LauncherFixture : public KitFixture {
 protected:
  void SetUp() override {
    KitFixture::SetUp();
    platform::Environment::setBundleSearchDirectories({kitResourcesDirectory()});
    using namespace platform::services;
    store_ = std::make_shared<FakeStore>();
    Services::setStore(store_);
    facebook_ = std::make_shared<FakeFacebookClient>();
    Services::setFacebookClient(facebook_);
    images_ = std::make_shared<platform::ui::FakeImageFetcher>();
    platform::ui::ImageLoader::shared().setFetcher(images_);
    // The config carries the app's id, secret, store id and Google sign-in client id, and it is in
    // place before any test calls setUpKit.
    writeConfig(platform::Dictionary{{"AppID", "app-1"},
                                     {"AppSecret", "s3cret-key"},
                                     {"AppStoreID", "123"},
                                     {"GoogleSignIn_ClientID", "google-client"}});
    window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
    root_vc_ = std::make_shared<platform::ui::ViewController>();
    // The window takes the main screen's bounds and this controller as its root; tests look for
    // the indicator and for presented screens on that controller.
    window_->setRootViewController(root_vc_);
  }

  void TearDown() override {
    // The fixture's own references are released before the base teardown runs.
    window_.reset();
    root_vc_.reset();
    platform::Environment::setBundleSearchDirectories({});
    KitFixture::TearDown();
  }

  void writeConfig(const platform::Dictionary& config) {
    // A failed write fails the test and returns from this helper; the cache reset makes the next
    // bundle read see the new file instead of an earlier copy.
    ASSERT_TRUE(platform::PropertyList::writeXML(config, root_ / "bundle" / "OrvekConfig.plist"));
    platform::Bundle::resetCache();
  }

  void setUpKit() { Orvek::getInstance()->setupWithWindow(window_, false); }

  std::shared_ptr<ATView> overlay() const { return Orvek::getInstance()->atView(); }
  std::shared_ptr<ATButton> button() const { return overlay()->atButton(); }

  // Lets the launcher's snap and fades run to their end.
  void settle() { platform::RunLoop::main().advance(1.0); }

  std::vector<std::string> namesOf(std::initializer_list<const char*> wanted) const {
    return bus_->namesAmong({wanted.begin(), wanted.end()});
  }

  std::shared_ptr<platform::services::FakeStore> store_;
  std::shared_ptr<platform::services::FakeFacebookClient> facebook_;
  std::shared_ptr<platform::ui::FakeImageFetcher> images_;
  std::shared_ptr<platform::ui::Window> window_;
  std::shared_ptr<platform::ui::ViewController> root_vc_;
};

}  // namespace orvek::testing
