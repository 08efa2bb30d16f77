/*
 * Checks the facade's setupWithWindow against the configuration and Info.plist files it reads from
 * the bundle folder. A missing file, missing key or unusable value stops set-up with a fixed
 * assertion text. That text is preceded by a log line naming the file, folder and key. A good file
 * puts the overlay on top of the window and configures the account-server client and Google
 * sign-in. A second call leaves everything as it is. setupFailure turns the assertion into the
 * string each case compares. Most cases call resetKit, point the bundle search at the resources
 * and clear the bundle cache before writing new files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Controller/APIHandler.h"
#include "Controller/ServerAddresses.h"
#include "Utility/GooglePlusUtility.h"
#include "Utility/SingleInstance.h"
#include "integration/client/RecordingServer.h"
#include "kit/launcher/LauncherFixture.h"
#include "platform/foundation/URLSession.h"

namespace orvek::testing {
namespace {

class FacadeSetupTest : public LauncherFixture {
 protected:
  static platform::Dictionary goodConfig() {
    // The four keys set-up needs, each with a non-empty string value.
    return platform::Dictionary{{"AppID", "app-1"},
                                {"AppSecret", "s3cret-key"},
                                {"AppStoreID", "123"},
                                {"GoogleSignIn_ClientID", "google-client"}};
  }
  static std::shared_ptr<platform::ui::Window> freshWindow() {
    // A screen-sized window with a root controller, for cases that set up a fresh kit.
    auto window = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
    window->setRootViewController(std::make_shared<platform::ui::ViewController>());
    return window;
  }

  // The config with `key` set to `value`, or taken out when `value` is nil.
  static platform::Dictionary without(platform::Dictionary config, const std::string& key,
                                      const platform::Value& value) {
    // The config is taken by value, so the caller's dictionary is left unchanged.
    if (value.isNil()) {
      config.erase(key);
    } else {
      config[key] = value;
    }
    return config;
  }

  static std::vector<std::string> errorLines(const LogLines& log) {
    std::vector<std::string> errors;
    for (const auto& line : log.lines()) {
      // The match is case-sensitive and can fall anywhere in the line.
      if (line.find("error") != std::string::npos) {
        errors.push_back(line);
      }
    }
    return errors;
  }

  static std::string setupFailure(const std::shared_ptr<platform::ui::Window>& window) {
    // Returns the text of a std::runtime_error thrown from set-up, or an empty string when set-up
    // returns normally.
    try {
      Orvek::getInstance()->setupWithWindow(window, false);
    } catch (const std::runtime_error& failure) {
      return failure.what();
    }
    return "";
  }
};

TEST_F(FacadeSetupTest, EachMissingOrEmptyKeyStopsSetUpWithItsMessageInOrder) {
  const platform::Dictionary good = goodConfig();
  const struct {
    const char* key;
    bool empty;
    const char* message;
  } cases[] = {
      {"AppID", false, "Missing [AppID] from OrvekConfig.plist"},
      {"AppSecret", true, "Missing [AppSecret] from OrvekConfig.plist"},
      {"AppStoreID", false, "Missing [AppStoreID] from OrvekConfig.plist"},
      {"GoogleSignIn_ClientID", true, "Missing [GoogleSignIn_ClientID] from OrvekConfig.plist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    resetKit();
    platform::Environment::setBundleSearchDirectories({kitResourcesDirectory()});
    // One key is dropped or emptied per case: AppID and AppStoreID are removed, while AppSecret
    // and GoogleSignIn_ClientID are emptied.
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
    // Set-up stops before the account-server client singleton is created.
    EXPECT_FALSE(SingleInstance<APIHandler>::exists()) << "the client is never made";
    // The facade still reports being set up after the assertion.
    EXPECT_TRUE(Orvek::getInstance()->isSetup());
  }
}

TEST_F(FacadeSetupTest, AMissingFileStopsSetUp) {
  std::filesystem::remove(root_ / "bundle" / "OrvekConfig.plist");
  // The cache is cleared so the removed file is not served from an earlier load.
  platform::Bundle::resetCache();
  EXPECT_EQ(setupFailure(window_),
            "Can't load OrvekConfig.plist, please check if the file is import in the right "
            "location");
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
  // The overlay is the window's last subview, so it sits above the game's views.
  EXPECT_EQ(window_->subviews().back(), overlay);
  EXPECT_TRUE(window_->isKeyWindow());
  EXPECT_TRUE(platform::ui::KeyboardManager::shared().isEnabled());
  const auto handler = APIHandler::getInstance();
  EXPECT_EQ(handler->appId(), "app-1");
  // The access token comes from the secure store, and the server domain comes from the file's
  // ServerURL.
  EXPECT_EQ(handler->accessToken(), "stored-token");
  EXPECT_EQ(handler->serverDomain(), "https://accounts.example/v1/user");
  EXPECT_EQ(GooglePlusUtility::getInstance()->clientID(), "google-client");
  // The overlay observes 17 notifications after set-up.
  EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(overlay.get()), 17u);

  // A second call changes nothing.
  auto other = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
  // A second window takes no overlay, and the facade keeps its first window and view.
  EXPECT_EQ(setupFailure(other), "");
  EXPECT_EQ(facade->atView(), overlay);
  EXPECT_EQ(facade->atWindow(), window_);
  EXPECT_TRUE(other->subviews().empty());
}

// A stored login waits for the game's silentLogin: set-up alone tells nobody anything and asks the
// server nothing.
TEST_F(FacadeSetupTest, SetUpPostsNoEventAndSendsNoRequest) {
  LogLines log;
  platform::SecureStore::shared().set("accessToken", "stored-token");
  setUpKit();
  settle();
  // Everything queued is run, so a request sent later in set-up would still show in the log.
  platform::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(bus().names().empty()) << ::testing::PrintToString(bus().names());
  EXPECT_EQ(log.count("APIHandler: sending"), 0u);
}

// The game may reach the account-server client before set-up; the addresses of its configuration
// file still decide where the first request goes.
TEST_F(FacadeSetupTest, TheFilesServerAddressHoldsWhateverTheGameCalledBeforeSetUp) {
  // The recording server sits at exactly one of the two addresses in each case. A request reaches
  // it only if the facade used the address its debug setting selects. Example: with debug on and a
  // debug address, ServerURL is unreachable and ServerURLDebug is the server.
  enum class Debug { None, Server, Unreachable };  // the file's "ServerURLDebug"
  const struct {
    const char* name;
    std::function<void(Orvek&)> before;
    Debug debug;
  } cases[] = {
      {"debug on, no debug address", [](Orvek& f) { f.setDomainDebug(true); }, Debug::None},
      {"debug on, a debug address", [](Orvek& f) { f.setDomainDebug(true); }, Debug::Server},
      {"debug off", [](Orvek& f) { f.setDomainDebug(false); }, Debug::Unreachable},
      {"app id and key", [](Orvek& f) { f.setAppID("early-app", "early-key"); }, Debug::None},
      {"Facebook info", [](Orvek& f) { f.getFacebookInfo(); }, Debug::None},
      {"Facebook token check", [](Orvek& f) { f.checkFacebookAccessToken(); }, Debug::None},
      {"coin payment", [](Orvek& f) { f.buyItemWithGameOrder(); }, Debug::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetKit();
    platform::Environment::setBundleSearchDirectories({kitResourcesDirectory()});
    RecordingServer server;
    // Declared after the server, so the kept-alive connections close before it goes.
    const struct SessionReset {
      ~SessionReset() { platform::URLSession::shared().resetForTesting(); }
    } sessionReset;
    platform::Dictionary config = goodConfig();
    config["ServerURL"] = c.debug == Debug::Server ? kUnreachableServer : server.baseURL();
    if (c.debug != Debug::None) {
      config["ServerURLDebug"] =
          c.debug == Debug::Server ? server.baseURL() : std::string(kUnreachableServer);
    }
    writeConfig(config);
    platform::SecureStore::shared().set("accessToken", "stored-token");

    const auto facade = Orvek::getInstance();
    // Each case touches the facade before set-up in one way, which may bring the client into being
    // early.
    c.before(*facade);
    ASSERT_EQ(setupFailure(freshWindow()), "");
    ASSERT_TRUE(facade->silentLogin());
    // Waits up to 10 seconds. If the request never arrives, the case fails and the loop goes on to
    // the next one.
    if (!platform::RunLoop::main().runUntil([&] { return server.count("check_token") > 0; }, 10)) {
      ADD_FAILURE() << "the token check did not reach the file's server";
      continue;
    }
    const auto requests = server.requests();
    // Exactly one request, a check_token carrying the stored token.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().command(), "check_token");
    EXPECT_EQ(requests.front().field("accessToken"), "stored-token");
  }
}

TEST_F(FacadeSetupTest, SilentLoginNeedsAStoredToken) {
  setUpKit();
  const auto first = Orvek::getInstance()->atView();
  // Without a stored token, silentLogin returns false, keeps the overlay and posts nothing.
  EXPECT_FALSE(Orvek::getInstance()->silentLogin());
  EXPECT_EQ(Orvek::getInstance()->atView(), first);
  EXPECT_TRUE(bus().names().empty());
  APIHandler::getInstance()->setAccessToken("tok", 0);
  EXPECT_TRUE(Orvek::getInstance()->silentLogin());
  // With a token it returns true, replaces the overlay and asks for the user info.
  EXPECT_NE(Orvek::getInstance()->atView(), first) << "the overlay is replaced at once";
  EXPECT_EQ(bus().names(), std::vector<std::string>{Request_UserInfo});
}

// The two mistakes a game makes first are each named at set-up, with the way out.
TEST_F(FacadeSetupTest, AMissingResourceBundleOrAppVersionIsLoggedAtSetUp) {
  const struct {
    const char* name;
    bool resources;
    platform::Dictionary info;
    std::vector<std::string> expected;
  } cases[] = {
      {"all there", true, {{"CFBundleVersion", "1.0"}}, {}},
      {"no resource bundle",
       false,
       {{"CFBundleVersion", "1.0"}},
       {"resource bundle", "com.kestova.orvek", (root_ / "bundle").string(), "nowhere-else",
        "setBundleSearchDirectories"}},
      {"no version",
       true,
       {{"CFBundleName", "Game"}},
       {(root_ / "bundle" / "Info.plist").string(), "CFBundleVersion", "<string>1.0</string>"}},
      {"version not text",
       true,
       {{"CFBundleVersion", 3}},
       {"has no CFBundleVersion", "not a string"}},
      {"empty version", true, {{"CFBundleVersion", ""}}, {"has no CFBundleVersion", "empty"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetKit();
    platform::Environment::setBundleSearchDirectories(
        {c.resources ? kitResourcesDirectory() : root_ / "nowhere-else"});
    writeInfoPlist(c.info);
    platform::Bundle::resetCache();
    LogLines log;
    EXPECT_EQ(setupFailure(freshWindow()), "");
    std::string errors;
    for (const auto& line : log.lines()) {
      if (line.find("error") != std::string::npos) {
        errors += line + "\n";
      }
    }
    if (c.expected.empty()) {
      EXPECT_EQ(errors, "");
    }
    for (const auto& fragment : c.expected) {
      EXPECT_NE(errors.find(fragment), std::string::npos) << fragment << " in " << errors;
    }
  }
}

// A game without an Info.plist, or with one that is not a property list, is told which folder and
// which file, not that a key is missing from a file it may not know it needs.
TEST_F(FacadeSetupTest, AMissingOrUnreadableInfoPlistIsNamedWithItsFolder) {
  const fs::path info = root_ / "bundle" / "Info.plist";
  const struct {
    const char* name;
    const char* content;  // nullptr: no file
    std::vector<std::string> expected;
  } cases[] = {
      {"no file",
       nullptr,
       {"there is no Info.plist in " + (root_ / "bundle").string(), "setMainBundleDirectory"}},
      {"not a property list", "version = 1\n", {info.string(), "not a readable property list"}},
      {"a list",
       "<plist version=\"1.0\"><array/></plist>",
       {info.string(), "not a readable property list"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetKit();
    platform::Environment::setBundleSearchDirectories({kitResourcesDirectory()});
    fs::remove(info);
    if (c.content) {
      std::ofstream(info) << c.content;
    }
    platform::Bundle::resetCache();
    LogLines log;
    EXPECT_EQ(setupFailure(freshWindow()), "");
    const std::vector<std::string> errors = errorLines(log);
    // There is exactly one error line. It names the folder, or the file and its fault, and not the
    // missing version key.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(log.lines());
    for (const auto& fragment : c.expected) {
      EXPECT_NE(errors[0].find(fragment), std::string::npos) << fragment << " in " << errors[0];
    }
    EXPECT_EQ(errors[0].find("has no CFBundleVersion"), std::string::npos) << errors[0];
  }
}

// The assertions keep their fixed texts; the line just before each says which file, which folder
// and which key, and each is a line of its own.
TEST_F(FacadeSetupTest, TheLogNamesTheFileAndKeyBeforeAConfigurationAssertion) {
  const fs::path config = root_ / "bundle" / "OrvekConfig.plist";
  const std::string notFound = "there is no OrvekConfig.plist in " + (root_ / "bundle").string();
  const std::string unreadable = config.string() + " is not a readable property list";
  const char* const kMissingConfigFile =
      "Can't load OrvekConfig.plist, please check if the file is import in the right location";
  const struct {
    const char* name;
    std::function<void()> write;
    std::string expected;
    const char* assertion;
  } cases[] = {
      {"no file", [] {}, notFound, kMissingConfigFile},
      {"a folder of that name", [&] { fs::create_directory(config); }, notFound,
       kMissingConfigFile},
      {"not a property list", [&] { std::ofstream(config) << "AppID=app-1"; }, unreadable,
       kMissingConfigFile},
      {"a list", [&] { std::ofstream(config) << "<plist version=\"1.0\"><array/></plist>"; },
       unreadable, kMissingConfigFile},
      {"AppID missing", [&] { writeConfig(without(goodConfig(), "AppID", platform::Value())); },
       config.string() + " has no AppID text", "Missing [AppID] from OrvekConfig.plist"},
      {"AppSecret empty", [&] { writeConfig(without(goodConfig(), "AppSecret", "")); },
       config.string() + " has no AppSecret text (it is empty)",
       "Missing [AppSecret] from OrvekConfig.plist"},
      {"AppStoreID a number", [&] { writeConfig(without(goodConfig(), "AppStoreID", 1000000001)); },
       config.string() + " has no AppStoreID text (it is not a string)",
       "Missing [AppStoreID] from OrvekConfig.plist"},
      {"GoogleSignIn_ClientID missing",
       [&] { writeConfig(without(goodConfig(), "GoogleSignIn_ClientID", platform::Value())); },
       config.string() + " has no GoogleSignIn_ClientID text",
       "Missing [GoogleSignIn_ClientID] from OrvekConfig.plist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetKit();
    platform::Environment::setBundleSearchDirectories({kitResourcesDirectory()});
    fs::remove_all(config);
    c.write();
    platform::Bundle::resetCache();
    LogLines log;
    EXPECT_EQ(setupFailure(freshWindow()), c.assertion);
    const std::vector<std::string> lines = log.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), std::string("Assertion failed: ") + c.assertion);
    // The line just before the assertion starts with "Orvek: error: " and the expected text. The
    // rfind at position 0 checks it as a prefix.
    EXPECT_EQ(lines[lines.size() - 2].rfind("Orvek: error: " + c.expected, 0), 0u)
        << lines[lines.size() - 2];
    for (const auto& line : lines) {
      // No message may carry an embedded newline, or it would split into two log lines.
      EXPECT_EQ(line.find('\n'), std::string::npos) << "a log line is one line: " << line;
    }
  }
}

// A game that installed neither a log sink nor an assertion handler: what it sees on standard error
// as it stops, each message ending its line so that the next output (the shell's "Aborted") does
// not run on from it.
TEST_F(FacadeSetupTest, AnUnhandledAssertionEndsTheGameAfterItsLinesOnStandardError) {
  // The threadsafe style runs the death child as a fresh run of the test binary rather than a fork
  // of this process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::filesystem::remove(root_ / "bundle" / "OrvekConfig.plist");
  platform::Bundle::resetCache();
  EXPECT_DEATH(
      {
        platform::Log::setSink({});
        platform::Assertion::setHandler({});
        Orvek::getInstance()->setupWithWindow(window_, false);
      },
      "Orvek: error: there is no OrvekConfig.plist in [^\n]*\n"
      "\\[orvek\\] Assertion failed: Can't load OrvekConfig.plist, please check if the file is "
      "import in the right location\n$");
}

}  // namespace
}  // namespace orvek::testing
