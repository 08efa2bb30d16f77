#include "platform/foundation/SecureStore.h"

#include <gtest/gtest.h>

#include <thread>

#include "StorageFixture.h"
#include "platform/foundation/JSON.h"

namespace platform::testing {
namespace {

using SecureStoreTest = StorageTest;

constexpr std::string_view kSecret = "tok-5f3a9c1e-never-in-a-log";

TEST_F(SecureStoreTest, IsCreatedOwnerOnlyWhateverTheUmask) {
  ScopedUmask permissive(0);
  auto& store = SecureStore::shared();
  ASSERT_TRUE(store.set("accessToken", kSecret));
  EXPECT_EQ(modeOf(secureFolder()), 0700u);
  EXPECT_EQ(modeOf(secureFile()), 0600u);

  ASSERT_TRUE(store.set("access_token", "fb"));
  EXPECT_EQ(modeOf(secureFile()), 0600u) << "each replacement is owner-only too";
  EXPECT_EQ(store.filePath(), secureFile());
}

TEST_F(SecureStoreTest, LooserFolderAndFileAreTightenedWhenFound) {
  fs::create_directories(secureFolder());
  writeFile(secureFile(), "{\"accessToken\": \"" + std::string(kSecret) + "\"}");
  fs::permissions(secureFolder(), fs::perms(0755));
  fs::permissions(secureFile(), fs::perms(0644));

  auto& store = SecureStore::shared();
  EXPECT_EQ(store.get("accessToken"), std::string(kSecret));
  EXPECT_EQ(modeOf(secureFolder()), 0700u);
  EXPECT_EQ(modeOf(secureFile()), 0600u);
  EXPECT_TRUE(log.anyContains("tightened"));
  EXPECT_FALSE(log.anyContains(kSecret));
}

TEST_F(SecureStoreTest, ValuesSurviveARestartAndMissingIsNotEmpty) {
  auto& store = SecureStore::shared();
  EXPECT_EQ(store.get("accessToken"), std::nullopt);
  ASSERT_TRUE(store.set("accessToken", ""));
  ASSERT_TRUE(store.set("remember_accounts", R"([{"user":"an","password":"p\"w"}])"));
  ASSERT_TRUE(store.set("kdevice_id_dorvale", "Thiết bị 1"));
  ASSERT_TRUE(store.set("gone", "x"));
  ASSERT_TRUE(store.remove("gone"));
  restart();
  EXPECT_EQ(store.get("accessToken"), "");
  EXPECT_EQ(store.get("remember_accounts"), R"([{"user":"an","password":"p\"w"}])");
  EXPECT_EQ(store.get("kdevice_id_dorvale"), "Thiết bị 1");
  EXPECT_EQ(store.get("gone"), std::nullopt);
}

TEST_F(SecureStoreTest, ChangesReplaceTheFileAndNeverReachTheLog) {
  auto& store = SecureStore::shared();
  ASSERT_TRUE(store.set("accessToken", "first"));
  fs::create_hard_link(secureFile(), temp.path() / "previous");
  ASSERT_TRUE(store.set("accessToken", kSecret));

  EXPECT_EQ((*JSON::parse(readFile(secureFile())))["accessToken"], Value(kSecret));
  EXPECT_EQ((*JSON::parse(readFile(temp.path() / "previous")))["accessToken"], Value("first"));

  // A failing write and a refused value log, but say nothing of the value.
  fs::remove(secureFile());
  fs::create_directories(secureFile() / "in-the-way");
  EXPECT_FALSE(store.set("accessToken", std::string(kSecret) + "-2"));
  EXPECT_FALSE(store.set("accessToken", std::string(kSecret) + "\xff"));
  EXPECT_TRUE(log.anyContains("could not write"));
  EXPECT_TRUE(log.anyContains("not UTF-8"));
  EXPECT_FALSE(log.anyContains(kSecret));
  EXPECT_EQ(store.get("accessToken"), std::string(kSecret) + "-2");
}

TEST_F(SecureStoreTest, WritersOnManyThreadsLoseNothing) {
  auto& store = SecureStore::shared();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&store, t] {
      for (int k = 0; k < 10; ++k) {
        store.set("t" + std::to_string(t) + "k" + std::to_string(k), std::to_string(k));
        (void)store.get("t0k0");
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  restart();
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(store.get("t" + std::to_string(t) + "k9"), "9");
  }
}

}  // namespace
}  // namespace platform::testing
