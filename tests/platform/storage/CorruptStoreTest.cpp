// Both stores meet the same damaged files the same way: they read as empty, log the path but never
// the content, and are replaced by the next change.
#include <gtest/gtest.h>

#include <functional>

#include "StorageFixture.h"
#include "platform/foundation/JSON.h"

namespace platform::testing {
namespace {

constexpr std::string_view kMarker = "s3cret-marker-7781";

struct Store {
  std::string name;
  fs::path file;
  std::function<bool(std::string_view key)> has;
  std::function<bool()> writeFresh;
};

struct Damage {
  std::string name;
  std::function<void(const fs::path&)> apply;
};

class CorruptStoreTest : public StorageTest {
 protected:
  std::vector<Store> stores() const {
    return {
        {"UserDefaults", defaultsFile(),
         [](std::string_view key) { return UserDefaults::standard().contains(key); },
         [] { return UserDefaults::standard().set("fresh", 1); }},
        {"SecureStore", secureFile(),
         [](std::string_view key) { return SecureStore::shared().get(key).has_value(); },
         [] { return SecureStore::shared().set("fresh", "1"); }},
    };
  }

  static std::vector<Damage> damages() {
    auto contents = [](std::string text) {
      return [text](const fs::path& file) { writeFile(file, text); };
    };
    const std::string marker(kMarker);
    return {
        {"not JSON", contents("accessToken=" + marker)},
        {"cut short", contents("{\"accessToken\": \"" + marker)},
        {"empty", contents("")},
        {"a list", contents("[\"" + marker + "\"]")},
        {"binary", contents(std::string("\0\xff\x01", 3) + marker)},
        {"wrong kind inside", contents("{\"accessToken\": {\"$data\": \"" + marker + "!\"}}")},
        {"unreadable", [](const fs::path& file) { fs::create_symlink(file, file); }},
    };
  }
};

TEST_F(CorruptStoreTest, DamagedFileReadsEmptyIsLoggedWithoutContentAndIsReplaced) {
  for (const Store& store : stores()) {
    for (const Damage& damage : damages()) {
      SCOPED_TRACE(store.name + ", " + damage.name);
      const fs::path& file = store.file;
      std::error_code ignored;
      fs::remove_all(file, ignored);
      fs::create_directories(file.parent_path());
      damage.apply(file);
      restart();
      log.clear();

      EXPECT_FALSE(store.has("accessToken"));
      EXPECT_TRUE(log.anyContains(file.string()));
      EXPECT_FALSE(log.anyContains(kMarker));

      ASSERT_TRUE(store.writeFresh());
      const auto replaced = JSON::parse(readFile(file));
      ASSERT_TRUE(replaced.has_value());
      EXPECT_TRUE((*replaced).contains("fresh"));
      EXPECT_FALSE((*replaced).contains("accessToken"));
      restart();
      EXPECT_TRUE(store.has("fresh"));
      EXPECT_FALSE(store.has("accessToken"));
    }
  }
}

}  // namespace
}  // namespace platform::testing
