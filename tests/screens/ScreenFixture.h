#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "Orvek.h"
#include "View/Screen/VCLogin.h"
#include "integration/client/RecordingServer.h"
#include "kit/launcher/LauncherFixture.h"
#include "platform/foundation/URLSession.h"
#include "platform/ui/testing/Driver.h"

namespace orvek::testing {

// The kit set up over a game window, its screens driven as a player drives them. With
// `withServer`, the account server is a recorder on loopback (it answers only what a test tells
// it to, so every other request ends on the "no reply" path); without, it is the closed test port.
class ScreenFixture : public LauncherFixture {
 protected:
  void setUpScreens(bool withServer) {
    if (withServer) {
      server_ = std::make_unique<RecordingServer>();
      writeConfig(platform::Dictionary{{"AppID", "app-1"},
                                       {"AppSecret", "s3cret-key"},
                                       {"AppStoreID", "123"},
                                       {"GoogleSignIn_ClientID", "google-client"},
                                       {"ServerURL", server_->baseURL()},
                                       {"ServerURLDebug", server_->baseURL()}});
    }
    setUpKit();
    settle();
    driver_ = std::make_unique<platform::ui::testing::Driver>(window_);
  }

  void TearDown() override {
    driver_.reset();
    // Closes the kept-alive connections before the server goes.
    platform::URLSession::shared().resetForTesting();
    server_.reset();
    LauncherFixture::TearDown();
  }

  // The login screen as the game opens it.
  std::shared_ptr<VCLogin> openLogin() {
    Orvek::getInstance()->showLoginScreen();
    auto login = std::dynamic_pointer_cast<VCLogin>(driver_->topController());
    EXPECT_TRUE(login) << driver_->dump();
    return login;
  }

  void tap(const std::shared_ptr<platform::ui::View>& view) {
    ASSERT_TRUE(view) << driver_->dump();
    const auto tapped = driver_->tap(view);
    ASSERT_TRUE(tapped) << tapped << "\n" << driver_->dump();
  }

  RecordingServer& server() { return *server_; }

  std::unique_ptr<RecordingServer> server_;
  std::unique_ptr<platform::ui::testing::Driver> driver_;
};

}  // namespace orvek::testing
