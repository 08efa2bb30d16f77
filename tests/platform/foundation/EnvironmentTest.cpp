#include "platform/foundation/Environment.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A temporary main bundle and XDG data folder; the settings and the environment go back as they
// were.
class EnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "environment-test-XXXXXX").string();
    root = ::mkdtemp(pattern.data());
    fs::create_directories(root / "bundle");
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) {
      savedXDG = xdg;
    }
    ::setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
    Environment::setMainBundleDirectory(root / "bundle");
    Environment::setDataDirectory({});
  }
  void TearDown() override {
    Environment::setMainBundleDirectory({});
    Environment::setDataDirectory({});
    if (savedXDG) {
      ::setenv("XDG_DATA_HOME", savedXDG->c_str(), 1);
    } else {
      ::unsetenv("XDG_DATA_HOME");
    }
    fs::remove_all(root);
  }

  // Makes the main bundle anew (the bundle is cached by folder) with this identifier, or with no
  // Info.plist at all.
  void makeMainBundle(const std::optional<Value>& identifier) {
    const fs::path folder = root / ("bundle" + std::to_string(++bundles));
    fs::create_directories(folder);
    if (identifier) {
      ASSERT_TRUE(PropertyList::writeXML(Dictionary{{"CFBundleIdentifier", *identifier}},
                                         folder / "Info.plist"));
    }
    Environment::setMainBundleDirectory(folder);
  }

  fs::path root;
  std::optional<std::string> savedXDG;
  int bundles = 0;
};

TEST_F(EnvironmentTest, EachGameHasItsOwnDataFolderNamedByItsIdentifier) {
  const fs::path base = root / "share" / "orvek";
  const std::string program = fs::read_symlink("/proc/self/exe").filename();
  struct Case {
    const char* name;
    std::optional<Value> identifier;
    fs::path expected;
  };
  const std::vector<Case> cases = {
      {"an identifier", Value("com.studio.first-game_2"), base / "com.studio.first-game_2"},
      {"another game", Value("com.studio.second"), base / "com.studio.second"},
      // Not plain folder names: the program's name stands in, never a folder elsewhere.
      {"parent folder", Value(".."), base / program},
      {"a path", Value("../../victim"), base / program},
      {"a slash", Value("com/studio"), base / program},
      {"empty", Value(""), base / program},
      {"not text", Value(42), base / program},
      {"no Info.plist", std::nullopt, base / program},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    makeMainBundle(testCase.identifier);
    EXPECT_EQ(Environment::dataDirectory(), testCase.expected);
  }
}

TEST_F(EnvironmentTest, ASetDataFolderWinsAndHomeServesWithoutXDG) {
  makeMainBundle(Value("com.studio.game"));
  Environment::setDataDirectory(root / "chosen");
  EXPECT_EQ(Environment::dataDirectory(), root / "chosen");

  Environment::setDataDirectory({});
  ::unsetenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(Environment::dataDirectory(),
            fs::path(home) / ".local" / "share" / "orvek" / "com.studio.game");
}

// A relative XDG_DATA_HOME is not a place by the convention: following it would move the
// players' accounts with the working directory. It is ignored (with one log line) as if unset.
TEST_F(EnvironmentTest, ARelativeXDGDataHomeIsIgnored) {
  makeMainBundle(Value("com.studio.game"));
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  const fs::path fromHome = fs::path(home) / ".local" / "share" / "orvek" / "com.studio.game";
  std::vector<std::string> logged;
  Log::setSink([&](std::string_view line) { logged.emplace_back(line); });
  for (const char* relative : {"share", "./share", "../share", "~/share"}) {
    SCOPED_TRACE(relative);
    ::setenv("XDG_DATA_HOME", relative, 1);
    EXPECT_EQ(Environment::dataDirectory(), fromHome);
    EXPECT_EQ(Environment::dataDirectory(), fromHome);
  }
  Log::setSink({});
  ASSERT_EQ(logged.size(), 4u) << "one line for each value";
  EXPECT_NE(logged[0].find("ignored XDG_DATA_HOME"), std::string::npos) << logged[0];
  EXPECT_NE(logged[0].find("share"), std::string::npos) << logged[0];
}

}  // namespace
}  // namespace platform
