// Both stores meet the same damaged files the same way: they read as empty, log the path but never
// the content, and are replaced by the next change.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "StorageFixture.h"
#include "platform/foundation/JSON.h"

namespace platform::testing {
namespace {

// Text planted in the damaged files. No log line may ever contain it, because the stores must log
// paths but never content.
constexpr std::string_view kMarker = "s3cret-marker-7781";

// One store seen the same way as the other, so one loop can damage and check both.
struct Store {
  std::string name;
  fs::path file;
  std::function<bool(std::string_view key)> has;
  // Writes the key "fresh" and reports whether the write succeeded.
  std::function<bool()> writeFresh;
};

// A named way of spoiling the file at the given path.
struct Damage {
  std::string name;
  std::function<void(const fs::path&)> apply;
};

class CorruptStoreTest : public StorageTest {
 protected:
  // The lambdas call standard() and shared() each time they run, instead of capturing a store, so
  // after restart() they reach whatever those return then.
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
    // Returns a writer that keeps its own copy of the text.
    auto contents = [](std::string text) {
      return [text](const fs::path& file) { writeFile(file, text); };
    };
    const std::string marker(kMarker);
    // Every case except "empty" carries the marker. "a list" and "wrong kind inside" are valid
    // JSON of a shape the stores do not take.
    return {
        {"not JSON", contents("accessToken=" + marker)},
        {"cut short", contents("{\"accessToken\": \"" + marker)},
        {"empty", contents("")},
        {"a list", contents("[\"" + marker + "\"]")},
        {"binary", contents(std::string("\0\xff\x01", 3) + marker)},
        {"wrong kind inside", contents("{\"accessToken\": {\"$data\": \"" + marker + "!\"}}")},
        // Decoding and copying a value recurse once per level.
        {"nested 5,000 deep", contents("{\"accessToken\": " + std::string(5000, '[') + "\"" +
                                       marker + "\"" + std::string(5000, ']') + "}")},
    };
  }
};

TEST_F(CorruptStoreTest, DamagedFileReadsEmptyIsLoggedWithoutContentAndIsReplaced) {
  // Fourteen runs: each of the two stores against each of the seven kinds of damage.
  for (const Store& store : stores()) {
    for (const Damage& damage : damages()) {
      SCOPED_TRACE(store.name + ", " + damage.name);
      const fs::path& file = store.file;
      std::error_code ignored;
      // The error_code overload does not throw when nothing is there yet.
      fs::remove_all(file, ignored);
      fs::create_directories(file.parent_path());
      damage.apply(file);
      restart();
      // Cleared after restart(), so the path must be logged by the access below, not by the
      // reopening.
      log.clear();

      EXPECT_FALSE(store.has("accessToken"));
      EXPECT_TRUE(log.anyContains(file.string()));
      EXPECT_FALSE(log.anyContains(kMarker));

      // The first change replaces the damaged file with valid JSON that holds only the new key.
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

// For each store, two of its temporaries are planted, one holding the marker. Next to them sit a
// folder under the same prefix and another file's temporary, which must both survive.
TEST_F(CorruptStoreTest, LeftoversOfAnInterruptedWriteAreRemovedWhenTheStoreOpens) {
  for (const Store& store : stores()) {
    SCOPED_TRACE(store.name);
    const fs::path folder = store.file.parent_path();
    const std::string prefix = AtomicFile::temporaryPrefix(store.file);
    fs::create_directories(folder);
    writeFile(folder / (prefix + "Ab12Cd"), "{\"accessToken\": \"" + std::string(kMarker));
    writeFile(folder / (prefix + "Ef34Gh"), "{}");
    // Not this store's temporaries: left alone.
    fs::create_directory(folder / (prefix + "folder"));
    writeFile(folder / ".other.json.tmp-Ab12Cd", "{}");
    restart();
    log.clear();

    EXPECT_FALSE(store.has("accessToken"));
    EXPECT_EQ(filesStartingWith(folder, prefix),
              std::vector<fs::path>{folder / (prefix + "folder")});
    EXPECT_TRUE(fs::exists(folder / ".other.json.tmp-Ab12Cd"));
    // The count is 2: only the two plain files under this store's prefix.
    EXPECT_TRUE(log.anyContains("removed 2 temporary file(s)"));
    EXPECT_FALSE(log.anyContains(kMarker));
  }
}

// The defaults' own file is never read through a link and never waited on: whatever stands at its
// place reads as empty, and the next change replaces that entry, leaving what a link points to as
// it was.
TEST_F(CorruptStoreTest, DefaultsReadAnythingButAPlainFileAsEmptyAndReplaceIt) {
  // Lies outside the data folder, so removing that folder does not remove it.
  const fs::path elsewhere = temp.path() / "elsewhere.json";
  const std::map<std::string, std::function<void(const fs::path&)>> cases = {
      {"link loop", [](const fs::path& file) { fs::create_symlink(file, file); }},
      {"link to a file",
       [&](const fs::path& file) {
         writeFile(elsewhere, "{\"accessToken\": \"" + std::string(kMarker) + "\"}");
         ::chmod(elsewhere.c_str(), 0666);
         fs::create_symlink(elsewhere, file);
       }},
      {"FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
  };
  for (const auto& [name, arrange] : cases) {
    SCOPED_TRACE(name);
    std::error_code ignored;
    fs::remove_all(dataFolder, ignored);
    fs::remove(elsewhere, ignored);
    fs::create_directories(dataFolder);
    arrange(defaultsFile());
    restart();
    log.clear();

    auto& defaults = UserDefaults::standard();
    bool found = true;
    // The lookup runs under finishesWithin, and the test fails unless it returns. A read that
    // waited on the FIFO would fail here.
    ASSERT_TRUE(finishesWithin([&] { found = defaults.contains("accessToken"); }, defaultsFile()));
    EXPECT_FALSE(found);
    EXPECT_TRUE(log.anyContains("could not read " + defaultsFile().string()));

    ASSERT_TRUE(defaults.set("fresh", 1));
    // symlink_status looks at the entry itself, so a regular file here means the link was
    // replaced, not written through.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(defaultsFile())));
    // Only the "link to a file" case creates this file. Its content and mode must be as they were
    // set.
    if (fs::exists(elsewhere)) {
      EXPECT_EQ(readFile(elsewhere), "{\"accessToken\": \"" + std::string(kMarker) + "\"}");
      EXPECT_EQ(modeOf(elsewhere), 0666u);
    }
    restart();
    EXPECT_TRUE(defaults.contains("fresh"));
  }
}

}  // namespace
}  // namespace platform::testing
