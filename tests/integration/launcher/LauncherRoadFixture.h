/*
 * Brings the kit up the way a game would, on top of RoadFixture's recording server. SetUp installs
 * a fake store that sells one product, "gold", with a fixed receipt, plus a fake Facebook client
 * and a fake image fetcher. It writes an OrvekConfig.plist pointing at the server's URL, builds a
 * window with a root view controller and hands both to the facade. Tests then drive the overlay,
 * read the game callbacks that recordGameCallbacks logs into calls_ and payment_, and filter bus
 * traffic with namesAmong.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controller/APIHandler.h"
#include "Data/SDKConfig.h"
#include "Data/UserData.h"
#include "Orvek.h"
#include "Utility/IAPUtility.h"
#include "View/ATControl/ATButton.h"
#include "View/ATView.h"
#include "integration/client/RoadFixture.h"
#include "kit/launcher/LauncherFixture.h"

namespace orvek::testing {

// A receipt whose Base64 holds "+" and "/".
inline const std::vector<std::uint8_t> kReceiptBytes = {0xfb, 0xff, 0xbf, 0x00, 0x01, 0x02, 0x03};

// The kit set up through the facade over a game window, against the recording server on
// loopback, with a fake store and Facebook client: what a game and its player would drive.
class LauncherRoadFixture : public RoadFixture {
 protected:
  // The base SetUp runs first, because the plist below needs server().baseURL() and root_.
  void SetUp() override {
    RoadFixture::SetUp();
    platform::Environment::setBundleSearchDirectories({kitResourcesDirectory()});
    store_ = std::make_shared<platform::services::FakeStore>();
    store_->setProducts({platform::services::Product("gold", "Gold", "$0.99")});
    // The receipt bytes are fixed so tests can compare what the server receives against their
    // Base64 form.
    store_->setReceipt(platform::Data{kReceiptBytes});
    platform::services::Services::setStore(store_);
    facebook_ = std::make_shared<platform::services::FakeFacebookClient>();
    platform::services::Services::setFacebookClient(facebook_);
    images_ = std::make_shared<platform::ui::FakeImageFetcher>();
    platform::ui::ImageLoader::shared().setFetcher(images_);
    ASSERT_TRUE(platform::PropertyList::writeXML(
        platform::Dictionary{{"AppID", kAppId},
                             {"AppSecret", kAppKey},
                             {"AppStoreID", "123"},
                             {"GoogleSignIn_ClientID", "google-client"},
                             {"ServerURL", server().baseURL()}},
        root_ / "bundle" / "OrvekConfig.plist"));
    // The cache is reset after the plist is written, so the kit reads this configuration and not a
    // copy cached before it existed.
    platform::Bundle::resetCache();
    window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
    rootController_ = std::make_shared<platform::ui::ViewController>();
    window_->setRootViewController(rootController_);
    // Subclasses override usingFacebookSDK to choose this flag.
    Orvek::getInstance()->setupWithWindow(window_, usingFacebookSDK());
    // One second of run loop lets the work queued during setup finish. Clearing the bus afterwards
    // means tests see only the events they cause.
    platform::RunLoop::main().advance(1.0);
    bus().clear();
  }

  // The window and root controller are released before the base TearDown. Bundle search is reset
  // last.
  void TearDown() override {
    window_.reset();
    rootController_.reset();
    RoadFixture::TearDown();
    platform::Environment::setBundleSearchDirectories({});
  }

  virtual bool usingFacebookSDK() const { return false; }

  // The facade is asked on every call because a login replaces the overlay, so a pointer kept
  // across a login would be stale.
  std::shared_ptr<ATView> overlay() const { return Orvek::getInstance()->atView(); }

  // The game's callbacks, in the order they ran.
  void recordGameCallbacks() {
    // Each callback appends a fixed name to calls_, so a test can compare the exact sequence, such
    // as closed then logout. The payment callback also keeps its payload in payment_.
    auto facade = Orvek::getInstance();
    facade->handleLoginWithCompletion(
        [this](const platform::Value&) { calls_.push_back("login"); });
    facade->handleLogoutWithCompletion([this] { calls_.push_back("logout"); });
    facade->handlePaymentWithCompletion([this](const platform::Value& payload) {
      calls_.push_back("payment");
      payment_ = payload;
    });
    facade->handleShowSDKCompletion([this] { calls_.push_back("shown"); });
    facade->handleCloseSDKCompletion([this] { calls_.push_back("closed"); });
  }

  // The bus names among `wanted`, in order.
  std::vector<std::string> namesAmong(const std::vector<std::string>& wanted) const {
    // Other bus names are dropped, so comparing the result with the same list checks both the
    // presence and the order of each wanted name.
    return bus_->namesAmong(wanted);
  }

  std::shared_ptr<platform::services::FakeStore> store_;
  std::shared_ptr<platform::services::FakeFacebookClient> facebook_;
  std::shared_ptr<platform::ui::FakeImageFetcher> images_;
  std::shared_ptr<platform::ui::Window> window_;
  std::shared_ptr<platform::ui::ViewController> rootController_;
  // Names appended by the callbacks registered in recordGameCallbacks.
  std::vector<std::string> calls_;
  // The last payload passed to the payment callback.
  platform::Value payment_;
};

}  // namespace orvek::testing
