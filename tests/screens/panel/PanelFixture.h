#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Controller/APIHandler.h"
#include "Data/SDKConfig.h"
#include "Data/UserData.h"
#include "MenuModel.h"
#include "View/Screen/MainViewController.h"
#include "View/Screen/TagsCollectionViewCell.h"
#include "integration/client/RecordingServer.h"
#include "kit/client/KitFixture.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/CollectionView.h"
#include "screens/ScreenFixture.h"

namespace orvek::testing {

// One tab as the server configuration lists it.
struct Tab {
  std::string title;
  std::string type;
};

// What a contact holds: nothing, an address not yet verified, or a verified one.
enum class Contact { Missing, Unverified, Verified };

// A logged-in player's kit over a recording account server that answers only what a test tells
// it to; the main panel opened as the game opens it.
class PanelFixture : public ScreenFixture {
 protected:
  static constexpr const char* kPhone = "0901234567";
  static constexpr const char* kMail = "an@example.vn";

  void SetUp() override {
    LauncherFixture::SetUp();
    setUpScreens(true);
    log_ = std::make_unique<LogLines>();
    // The game's own placeholder picture, for the icon while it loads.
    std::ofstream(root_ / "bundle" / "placeholder.png") << "png";
    APIHandler::getInstance()->setAccessToken("tok-P", UserData::kLoginTypeAccount);
    const auto user = UserData::getInstance();
    user->setIsLogin(true);
    user->setUserName("an.nguyen");
    user->setExtraCoin(1500);
    setContacts(Contact::Unverified, Contact::Unverified);
    const auto config = SDKConfig::getInstance();
    config->setAppName("Rồng Vàng");
    config->setUrlIcon("https://cdn.example.vn/icon.png");
    setTabs({{"NẠP XU", "PAY"},
             {"TÀI KHOẢN", "ACCOUNT"},
             {"GIAO DỊCH", "TRANS"},
             {"HỖ TRỢ", "HELP"},
             {"THÔNG BÁO", "MSG"}});
  }

  void TearDown() override {
    log_.reset();
    ScreenFixture::TearDown();
  }

  static void setTabs(const std::vector<Tab>& tabs) {
    auto menu = std::make_shared<SDKConfig::MenuList>();
    for (const Tab& tab : tabs) {
      MenuModel model;
      model.setModelName(tab.title);
      model.setModelType(tab.type);
      menu->push_back(std::move(model));
    }
    SDKConfig::getInstance()->setArrMenu(menu);
  }

  static void setContacts(Contact phone, Contact mail) {
    const auto user = UserData::getInstance();
    user->setPhone(phone == Contact::Missing ? "" : kPhone);
    user->setActivePhone(phone == Contact::Verified);
    user->setEmail(mail == Contact::Missing ? "" : kMail);
    user->setActiveEmail(mail == Contact::Verified);
  }

  // The panel as the launcher opens it: in the blurred popover, in a navigation controller.
  std::shared_ptr<MainViewController> open() {
    Orvek::getInstance()->showPaymentScreen();
    settle();
    auto panel = std::dynamic_pointer_cast<MainViewController>(driver_->topController());
    EXPECT_TRUE(panel) << driver_->dump() << ::testing::PrintToString(log_->lines());
    return panel;
  }

  // Takes the panel down with its close button, so that the next case opens a fresh one.
  void close(const std::shared_ptr<MainViewController>& panel) {
    tap(driver_->find("buttonClose", panel->view()));
    settle();
  }

  // The content item as the player sees it now, as a T (nullptr for another class).
  template <class T = platform::ui::CollectionViewCell>
  std::shared_ptr<T> content(const std::shared_ptr<MainViewController>& panel) {
    return driver_->cellAt<T>(panel->contentCollectionView(),
                              platform::ui::IndexPath::forItem(0, 0));
  }

  std::shared_ptr<TagsCollectionViewCell> tabAt(const std::shared_ptr<MainViewController>& panel,
                                                int index) {
    return driver_->cellAt<TagsCollectionViewCell>(panel->tagCollectionView(),
                                                   platform::ui::IndexPath::forItem(index, 0));
  }

  void pickTab(const std::shared_ptr<MainViewController>& panel, int index) {
    const auto picked =
        driver_->select(panel->tagCollectionView(), platform::ui::IndexPath::forItem(index, 0));
    ASSERT_TRUE(picked) << picked << "\n" << driver_->dump();
  }

  // The client logs each outcome on the main queue just before it calls back, so once the log
  // shows `count` outcomes of the command, the panel has handled as many replies.
  void waitForReplies(const std::string& command, std::size_t count) {
    const std::string replied = "\"" + command + "\" replied";
    const std::string none = "\"" + command + "\" got no reply";
    ASSERT_TRUE(platform::RunLoop::main().runUntil(
        [&] { return log_->count(replied) + log_->count(none) >= count; }, 10))
        << "\"" << command << "\" handled " << log_->count(replied) + log_->count(none)
        << " times, not " << count;
    // What the reply's handler scheduled on the main queue.
    driver_->runUntilIdle();
  }

  std::unique_ptr<LogLines> log_;
};

}  // namespace orvek::testing
