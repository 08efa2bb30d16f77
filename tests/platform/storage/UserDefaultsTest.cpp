/*
 * Checks that UserDefaults keeps values in a JSON file that other tools can parse. Every Value
 * kind must read back with its own kind after restart(), including dictionaries shaped like the
 * file's markers. A missing key must stay distinct from an empty or zero one, typed getters must
 * convert between kinds, and values the file cannot hold must be refused without changing memory
 * or disk. Each change replaces the file at once with owner-only modes, and a failed write is kept
 * in memory and retried by synchronize(). The file path follows the data folder only on reset or
 * reload, and concurrent writers must lose no key.
 */
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "StorageFixture.h"
#include "platform/foundation/JSON.h"

namespace platform::testing {
namespace {

using UserDefaultsTest = StorageTest;

struct Stored {
  std::string key;
  Value value;
};

// Each key is distinct, so the count check after reading back must match this list's size exactly.
std::vector<Stored> everyKind() {
  return {
      {"integer", Value(3)},
      {"real", Value(3.0)},
      {"fraction", Value(1700000000.25)},
      {"true", Value(true)},
      {"one", Value(1)},
      {"largest", Value(std::numeric_limits<long long>::max())},
      {"smallest", Value(std::numeric_limits<long long>::min())},
      {"digits", Value("42")},
      {"empty", Value("")},
      {"vietnamese", Value("Đăng nhập thành công")},
      {"null", Value(Null{})},
      {"data", Value(Data{{0x00, 0xff, 0x10, 0x00}})},
      {"emptyData", Value(Data{})},
      {"url", Value(URL{"https://example.com/a?b=c"})},
      {"list",
       Value(List{Value(1), Value("two"), Value(Data{{2}}), Value(URL{"u"}), Value(List{})})},
      {"nested", Value(Dictionary{{"inner", Value(Dictionary{{"x", Value(2.5)}})}})},
      // Dictionaries shaped like the file's own markers must still read back as dictionaries.
      {"looksLikeData", Value(Dictionary{{"$data", Value("AAEC")}})},
      {"looksLikeURL", Value(Dictionary{{"$url", Value(URL{"https://x"})}})},
      {"looksLikeWrapper", Value(Dictionary{{"$dict", Value(Dictionary{{"$data", Value(1)}})}})},
      {"dollarKeys", Value(Dictionary{{"$data", Value(1)}, {"$url", Value(2)}})},
  };
}

TEST_F(UserDefaultsTest, EveryKindReadsBackAsItselfAfterARestart) {
  auto& defaults = UserDefaults::standard();
  for (const auto& [key, value] : everyKind()) {
    ASSERT_TRUE(defaults.set(key, value)) << key;
  }
  restart();
  for (const auto& [key, value] : everyKind()) {
    const Value read = defaults.objectForKey(key);
    // The kind is compared on its own as well, so a failure names the kind that changed and not
    // just a value mismatch.
    EXPECT_EQ(read.kind(), value.kind()) << key;
    EXPECT_EQ(read, value) << key;
  }
  EXPECT_EQ(defaults.dictionaryRepresentation().size(), everyKind().size());
  // The file is plain JSON that other tools can read.
  EXPECT_TRUE(JSON::parse(readFile(defaultsFile())).has_value());
}

TEST_F(UserDefaultsTest, MissingIsNeitherEmptyNorZero) {
  auto& defaults = UserDefaults::standard();
  EXPECT_FALSE(defaults.contains("fb_id"));
  EXPECT_TRUE(defaults.objectForKey("fb_id").isNil());
  EXPECT_EQ(defaults.stringForKey("fb_id"), std::nullopt);
  // A missing integer reads as 0, the same as a stored 0. That is why contains() is checked after
  // 0 is stored.
  EXPECT_EQ(defaults.integerForKey("loginType"), 0);
  EXPECT_FALSE(fs::exists(defaultsFile())) << "reading alone writes nothing";

  ASSERT_TRUE(defaults.set("fb_id", ""));
  ASSERT_TRUE(defaults.set("loginType", 0));
  restart();
  EXPECT_TRUE(defaults.contains("fb_id"));
  EXPECT_EQ(defaults.stringForKey("fb_id"), "");
  EXPECT_TRUE(defaults.contains("loginType"));

  ASSERT_TRUE(defaults.remove("fb_id"));
  ASSERT_TRUE(defaults.set("loginType", Value()));  // setting nil removes, as on the platform
  restart();
  EXPECT_FALSE(defaults.contains("fb_id"));
  EXPECT_FALSE(defaults.contains("loginType"));
  // Removing a key that was never there still counts as success.
  EXPECT_TRUE(defaults.remove("never-there"));
}

// After restart(), the stored string "1700000000.5" must read as a double, "12.7" as the integer
// 12, the integer 120 as the string "120", and "YES" as true. A list has no string form, so
// stringForKey gives nullopt.
TEST_F(UserDefaultsTest, TypedReadsUseThePlatformNumberRules) {
  auto& defaults = UserDefaults::standard();
  ASSERT_TRUE(defaults.set("timeExpire", "1700000000.5"));
  ASSERT_TRUE(defaults.set("ATButtonPosX", 120));
  ASSERT_TRUE(defaults.set("text", "12.7"));
  ASSERT_TRUE(defaults.set("yes", "YES"));
  ASSERT_TRUE(defaults.set("list", List{}));
  restart();
  EXPECT_DOUBLE_EQ(defaults.doubleForKey("timeExpire"), 1700000000.5);
  EXPECT_EQ(defaults.integerForKey("text"), 12);
  EXPECT_EQ(defaults.integerForKey("ATButtonPosX"), 120);
  EXPECT_EQ(defaults.stringForKey("ATButtonPosX"), "120");
  EXPECT_TRUE(defaults.boolForKey("yes"));
  EXPECT_EQ(defaults.stringForKey("list"), std::nullopt);
}

TEST_F(UserDefaultsTest, ValuesTheFileCannotHoldAreRefusedAndChangeNothing) {
  auto& defaults = UserDefaults::standard();
  ASSERT_TRUE(defaults.set("kept", "before"));
  const std::string fileBefore = readFile(defaultsFile());
  const auto object = std::make_shared<Object>();

  // This covers an object at the top level, inside a list, and two levels down, then NaN and
  // infinity, which JSON has no number for, and bytes that are not UTF-8.
  const Value refused[] = {
      Value(object),
      Value(List{Value(1), Value(object)}),
      Value(Dictionary{{"deep", Value(List{Value(object)})}}),
      Value(std::numeric_limits<double>::quiet_NaN()),
      Value(std::numeric_limits<double>::infinity()),
      Value(std::string("\xff\xfe not text")),
  };
  for (const Value& value : refused) {
    // The log is cleared each turn, so each refused value must log its own refusal line.
    log.clear();
    EXPECT_FALSE(defaults.set("kept", value)) << value.description();
    EXPECT_TRUE(log.anyContains("refused the value for key \"kept\"")) << value.description();
  }
  EXPECT_EQ(defaults.objectForKey("kept"), Value("before"));
  // The file is byte for byte what it was after the last accepted set.
  EXPECT_EQ(readFile(defaultsFile()), fileBefore);
}

// The file says which account the player uses; an older version's held secrets.
TEST_F(UserDefaultsTest, TheFileAndAMissingDataFolderAreOwnerOnlyWhateverTheUmask) {
  // With umask 0, a data folder and file created with default modes would be open to everyone.
  ScopedUmask permissive(0);
  ASSERT_TRUE(UserDefaults::standard().set("loginType", 3));
  EXPECT_EQ(modeOf(dataFolder), 0700u);
  EXPECT_EQ(modeOf(defaultsFile()), 0600u);

  // A file an older version left readable by all is replaced by an owner-only one.
  fs::permissions(defaultsFile(), fs::perms(0644));
  ASSERT_TRUE(UserDefaults::standard().set("loginType", 4));
  EXPECT_EQ(modeOf(defaultsFile()), 0600u);
}

TEST_F(UserDefaultsTest, EveryChangeIsOnDiskAtOnceByReplacingTheFile) {
  auto& defaults = UserDefaults::standard();
  ASSERT_TRUE(defaults.set("loginType", 3));
  fs::create_hard_link(defaultsFile(), temp.path() / "previous");
  // A leftover file carrying the atomic-write temporary prefix is planted. The next set must still
  // succeed beside it.
  const std::string prefix = AtomicFile::temporaryPrefix(defaultsFile());
  writeFile(dataFolder / (prefix + "stale00"), "{\"loginType\": 99");

  ASSERT_TRUE(defaults.set("loginType", 4));

  // Read straight from the file, with no synchronize(): the change is already there.
  const auto onDisk = JSON::parse(readFile(defaultsFile()));
  ASSERT_TRUE(onDisk.has_value());
  EXPECT_EQ((*onDisk)["loginType"], Value(4));
  // The old file was replaced, not rewritten in place.
  EXPECT_EQ((*JSON::parse(readFile(temp.path() / "previous")))["loginType"], Value(3));
  // synchronize() still succeeds when there is nothing left to write.
  EXPECT_TRUE(defaults.synchronize());
  restart();
  EXPECT_EQ(defaults.objectForKey("loginType"), Value(4));
}

TEST_F(UserDefaultsTest, AFailedWriteIsRetriedBySynchronize) {
  auto& defaults = UserDefaults::standard();
  // A folder holding an entry sits where the file goes, so every write of the file fails until it
  // is removed.
  fs::create_directories(defaultsFile() / "in-the-way");

  EXPECT_FALSE(defaults.set("fb_id", "100"));
  EXPECT_EQ(defaults.stringForKey("fb_id"), "100") << "kept in memory for this run";
  EXPECT_TRUE(log.anyContains("could not write " + defaultsFile().string()));
  // synchronize() retries the pending write and fails again while the folder is still in the way.
  EXPECT_FALSE(defaults.synchronize());

  fs::remove_all(defaultsFile());
  // With the path clear, the retry writes the value that was held only in memory. The read after
  // restart() proves it reached disk.
  EXPECT_TRUE(defaults.synchronize());
  restart();
  EXPECT_EQ(defaults.stringForKey("fb_id"), "100");
}

TEST_F(UserDefaultsTest, ReloadAndResetFollowTheDataFolder) {
  auto& defaults = UserDefaults::standard();
  ASSERT_TRUE(defaults.set("where", "first"));
  const fs::path second = temp.path() / "second";
  Environment::setDataDirectory(second);
  // The values were loaded from the first folder, and changing the data folder alone does not
  // reload them.
  EXPECT_EQ(defaults.stringForKey("where"), "first") << "loaded once and kept";

  // resetForTesting drops memory, so contains() is false, and the next set writes under the new
  // folder.
  defaults.resetForTesting();
  EXPECT_FALSE(defaults.contains("where"));
  ASSERT_TRUE(defaults.set("where", "second"));
  EXPECT_EQ(defaults.filePath(), second / "UserDefaults.json");

  Environment::setDataDirectory(dataFolder);
  // reload reads again from the current data folder, bringing back the first folder's value.
  defaults.reload();
  EXPECT_EQ(defaults.stringForKey("where"), "first");
}

// Four threads each set ten distinct keys while reading another. After restart(), all 40 must be
// in the file.
TEST_F(UserDefaultsTest, WritersOnManyThreadsLoseNothing) {
  auto& defaults = UserDefaults::standard();
  constexpr int kThreads = 4;
  constexpr int kKeysEach = 10;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&defaults, t] {
      for (int k = 0; k < kKeysEach; ++k) {
        defaults.set("t" + std::to_string(t) + "k" + std::to_string(k), t * 100 + k);
        (void)defaults.integerForKey("t0k0");
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  restart();
  EXPECT_EQ(defaults.dictionaryRepresentation().size(),
            static_cast<std::size_t>(kThreads * kKeysEach));
  // Thread 3's last key holds 3 * 100 + 9 = 309.
  EXPECT_EQ(defaults.integerForKey("t3k9"), 309);
}

}  // namespace
}  // namespace platform::testing
