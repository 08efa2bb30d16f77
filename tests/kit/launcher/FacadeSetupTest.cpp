#include <gtest/gtest.h>

#include <filesystem>

#include "Controller/APIHandler.h"
#include "Controller/ServerAddresses.h"
#include "Utility/GooglePlusUtility.h"
#include "Utility/SingleInstance.h"
#include "kit/launcher/LauncherFixture.h"

namespace orvek::testing {
namespace {

class FacadeSetupTest : public LauncherFixture {
 protected:
  static std::string setupFailure(const std::shared_ptr<platform::ui::Window>& window) {
    try {
      Orvek::getInstance()->setupWithWindow(window, false);
    } catch (const std::runtime_error& failure) {
      return failure.what();
    }
    return "";
  }
};

TEST_F(FacadeSetupTest, EachMissingOrEmptyKeyStopsSetUpWithItsMessageInOrder) {
  const platform::Dictionary good{{"AppID", "app-1"},
                                  {"AppSecret", "s3cret-key"},
                                  {"AppStoreID", "123"},
                                  {"GoogleSignIn_ClientID", "google-client"}};
  const struct {
    const char* key;
    bool empty;
    const char* message;
  } cases[] = {
      {"AppID", false, Orvek::kMissingAppID},
      {"AppSecret", true, Orvek::kMissingAppSecret},
      {"AppStoreID", false, Orvek::kMissingAppStoreID},
      {"GoogleSignIn_ClientID", true, Orvek::kMissingGoogleClientID},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    resetKit();
    platform::Environment::setBundleSearchDirectories({kitResourcesDirectory()});
    platform::Dictionary config = good;
    if (c.empty) {
      config[c.key] = "";
    } else {
      config.erase(c.key);
    }
    // A later key is empty as well: the first in the order is the one reported.
    if (std::string_view(c.key) != "GoogleSignIn_ClientID") {
      config["GoogleSignIn_ClientID"] = "";
    }
    writeConfig(config);
    EXPECT_EQ(setupFailure(window_), c.message);
    EXPECT_FALSE(SingleInstance<APIHandler>::exists()) << "the client is never made";
    EXPECT_TRUE(Orvek::getInstance()->isSetup());
  }
}

TEST_F(FacadeSetupTest, AMissingFileStopsSetUp) {
  std::filesystem::remove(root_ / "bundle" / "OrvekConfig.plist");
  platform::Bundle::resetCache();
  EXPECT_EQ(setupFailure(window_), Orvek::kMissingConfigFile);
  EXPECT_FALSE(SingleInstance<APIHandler>::exists());
}

TEST_F(FacadeSetupTest, AGoodFileStartsTheKitOnceOverTheWindow) {
  writeConfig(platform::Dictionary{{"AppID", "app-1"},
                                   {"AppSecret", "s3cret-key"},
                                   {"AppStoreID", "123"},
                                   {"GoogleSignIn_ClientID", "google-client"},
                                   {"ServerURL", "https://accounts.example/v1/user"}});
  platform::SecureStore::shared().set("accessToken", "stored-token");
  EXPECT_EQ(setupFailure(window_), "");
  auto facade = Orvek::getInstance();
  const auto overlay = facade->atView();
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->superview(), window_);
  EXPECT_EQ(window_->subviews().back(), overlay);
  EXPECT_TRUE(window_->isKeyWindow());
  EXPECT_TRUE(platform::ui::KeyboardManager::shared().isEnabled());
  const auto handler = APIHandler::getInstance();
  EXPECT_EQ(handler->appId(), "app-1");
  EXPECT_EQ(handler->accessToken(), "stored-token");
  EXPECT_EQ(handler->serverDomain(), "https://accounts.example/v1/user");
  EXPECT_EQ(GooglePlusUtility::getInstance()->clientID(), "google-client");
  EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(overlay.get()), 17u);

  // A second call changes nothing.
  auto other = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
  EXPECT_EQ(setupFailure(other), "");
  EXPECT_EQ(facade->atView(), overlay);
  EXPECT_EQ(facade->atWindow(), window_);
  EXPECT_TRUE(other->subviews().empty());
}

TEST_F(FacadeSetupTest, SilentLoginNeedsAStoredToken) {
  setUpKit();
  const auto first = Orvek::getInstance()->atView();
  EXPECT_FALSE(Orvek::getInstance()->silentLogin());
  EXPECT_EQ(Orvek::getInstance()->atView(), first);
  EXPECT_TRUE(bus().names().empty());
  APIHandler::getInstance()->setAccessToken("tok", 0);
  EXPECT_TRUE(Orvek::getInstance()->silentLogin());
  EXPECT_NE(Orvek::getInstance()->atView(), first) << "the overlay is replaced at once";
  EXPECT_EQ(bus().names(), std::vector<std::string>{Request_UserInfo});
}

}  // namespace
}  // namespace orvek::testing
