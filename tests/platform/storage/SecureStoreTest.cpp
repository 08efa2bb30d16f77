/*
 * Checks SecureStore's on-disk file: owner-only modes regardless of umask, tightening of looser
 * modes it finds, and persistence across restart() with a missing key kept distinct from an empty
 * one. A refusal harness places links, a FIFO, loose permissions or another user's ownership at
 * the store's path. It then compares a snapshot of the whole case folder before and after, to
 * prove the store neither read nor changed anything there. Values refused for disk are still
 * served from memory until the next restart(). Further tests show that each write replaces the
 * file rather than rewriting it, that secrets never reach the log, and that concurrent writers
 * lose nothing.
 */
#include "platform/foundation/SecureStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>

#include "StorageFixture.h"
#include "platform/foundation/JSON.h"

namespace platform::testing {
namespace {

using SecureStoreTest = StorageTest;

// The marker is distinctive so that a log search for it cannot match by accident. Longer values
// built from it contain it, so one search covers them too.
constexpr std::string_view kSecret = "tok-5f3a9c1e-never-in-a-log";

TEST_F(SecureStoreTest, IsCreatedOwnerOnlyWhateverTheUmask) {
  // Under umask 0, files and folders made with default modes would be open to everyone. The
  // expected 0700 and 0600 must therefore be set explicitly.
  ScopedUmask permissive(0);
  auto& store = SecureStore::shared();
  ASSERT_TRUE(store.set("accessToken", kSecret));
  EXPECT_EQ(modeOf(dataFolder), 0700u);
  EXPECT_EQ(modeOf(secureFolder()), 0700u);
  EXPECT_EQ(modeOf(secureFile()), 0600u);

  // The second set goes through a fresh replacement file, which must get 0600 as well.
  ASSERT_TRUE(store.set("access_token", "fb"));
  EXPECT_EQ(modeOf(secureFile()), 0600u) << "each replacement is owner-only too";
  EXPECT_EQ(store.filePath(), secureFile());
}

// The store is seeded on disk with modes looser than owner-only before the store first reads it.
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
  // The tightening notice must not carry the secret that was read.
  EXPECT_FALSE(log.anyContains(kSecret));
}

// A folder or file at the store's place that is not the process's own, plain and closed to
// others: what someone else planted there, or a link leading the secrets elsewhere.
struct Hostile {
  // The name is used in SCOPED_TRACE and as the case's own folder under cases, so it must be a
  // usable file name and distinct per case.
  std::string name;
  // Lays out the data folder; `elsewhere` is a folder outside it that a link may point into.
  std::function<void(const fs::path& secure, const fs::path& elsewhere)> arrange;
};

// A value no test ever writes, so its appearance in memory or in the log can only come from
// reading the planted file.
constexpr std::string_view kPlanted = R"({"accessToken": "planted-by-someone-else"})";

// The modes are set after writing, so the write succeeds whatever the final modes and the umask
// are.
void plantStore(const fs::path& folder, mode_t folderMode, mode_t fileMode) {
  fs::create_directories(folder);
  writeFile(folder / "store.json", kPlanted);
  ::chmod(folder.c_str(), folderMode);
  ::chmod((folder / "store.json").c_str(), fileMode);
}

class SecureStoreRefusalTest : public StorageTest {
 protected:
  // The store reads nothing from there and writes nothing there, not even a permission change;
  // what it is given lives in memory for the run only.
  void expectRefused(const Hostile& hostile) {
    // The data folder and the outside folder share root, so one snapshot covers both where a write
    // and where a followed link would land.
    SCOPED_TRACE(hostile.name);
    const fs::path root = temp.path() / "cases" / hostile.name;
    const fs::path data = root / "data";
    const fs::path elsewhere = root / "elsewhere";
    fs::create_directories(data);
    fs::create_directories(elsewhere);
    hostile.arrange(data / "secure", elsewhere);
    Environment::setDataDirectory(data);
    // restart() drops the store's memory, so the next get opens the planted layout under the new
    // data folder.
    restart();
    // Clearing the log ensures the refusal line checked below comes from this case.
    log.clear();
    // The snapshot is taken before the store touches anything.
    const auto before = snapshotOf(root);

    auto& store = SecureStore::shared();
    std::optional<std::string> planted;
    // For the FIFO case, an open or read would block forever. finishesWithin frees it through the
    // FIFO's other end and reports failure instead of hanging.
    ASSERT_TRUE(finishesWithin([&] { planted = store.get("accessToken"); },
                               data / "secure" / "store.json"));
    EXPECT_EQ(planted, std::nullopt);
    EXPECT_TRUE(log.anyContains("SecureStore: refused " + (data / "secure").string()));

    // The set reports failure because nothing reaches disk, yet the next get still returns the
    // value from memory.
    EXPECT_FALSE(store.set("accessToken", kSecret));
    EXPECT_EQ(store.get("accessToken"), std::string(kSecret)) << "kept for this run";
    // Equal snapshots show no write, removal, mode change or link target change anywhere under
    // root, including the leftover temporary file.
    EXPECT_EQ(snapshotOf(root), before);
    EXPECT_FALSE(log.anyContains(kSecret));
    EXPECT_FALSE(log.anyContains("planted-by-someone-else"));

    // After another restart() the value is gone, showing it lived only in memory.
    restart();
    EXPECT_EQ(store.get("accessToken"), std::nullopt) << "never kept beyond the run";
    // The shared data folder is restored so the next case and TearDown see the fixture's own
    // folder.
    Environment::setDataDirectory(dataFolder);
  }
};

TEST_F(SecureStoreRefusalTest, RefusesLinksFIFOsAndPlacesOthersMayChange) {
  const std::vector<Hostile> cases = {
      {"folder is a link",
       [](const fs::path& secure, const fs::path& elsewhere) {
         plantStore(elsewhere, 0755, 0644);
         fs::create_directory_symlink(elsewhere, secure);
       }},
      {"file is a link",
       [](const fs::path& secure, const fs::path& elsewhere) {
         plantStore(elsewhere, 0755, 0644);
         fs::create_directory(secure);
         ::chmod(secure.c_str(), 0700);
         fs::create_symlink(elsewhere / "store.json", secure / "store.json");
       }},
      {"file is a FIFO",
       [](const fs::path& secure, const fs::path&) {
         fs::create_directory(secure);
         ::chmod(secure.c_str(), 0700);
         ASSERT_EQ(::mkfifo((secure / "store.json").c_str(), 0600), 0);
       }},
      {"folder open to everyone",
       [](const fs::path& secure, const fs::path&) {
         plantStore(secure, 0777, 0600);
         // This leaves a file named like the store's own temporary files. The snapshot comparison
         // then shows the store did not remove it from a folder it refused.
         writeFile(secure / (AtomicFile::temporaryPrefix(secure / "store.json") + "left"), "x");
       }},
      {"file others may write",
       [](const fs::path& secure, const fs::path&) { plantStore(secure, 0700, 0666); }},
      {"folder is a plain file",
       [](const fs::path& secure, const fs::path&) { writeFile(secure, kPlanted); }},
  };
  for (const Hostile& hostile : cases) {
    expectRefused(hostile);
  }
}

TEST_F(SecureStoreRefusalTest, RefusesAFolderOrFileOfAnotherUser) {
  constexpr uid_t kNobody = 65534;
  const fs::path probe = temp.path() / "probe";
  writeFile(probe, "");
  // Giving a file to another user needs privileges, so the probe checks whether that is possible
  // before any case is built and skips the test otherwise.
  if (::chown(probe.c_str(), kNobody, kNobody) != 0) {
    GTEST_SKIP() << "cannot give a file to another user here";
  }
  const std::vector<Hostile> cases = {
      {"folder of another user",
       [](const fs::path& secure, const fs::path&) {
         plantStore(secure, 0700, 0600);
         ::chown((secure / "store.json").c_str(), kNobody, kNobody);
         ::chown(secure.c_str(), kNobody, kNobody);
       }},
      {"file of another user",
       [](const fs::path& secure, const fs::path&) {
         plantStore(secure, 0700, 0600);
         ::chown((secure / "store.json").c_str(), kNobody, kNobody);
       }},
  };
  for (const Hostile& hostile : cases) {
    expectRefused(hostile);
  }
}

// get returns nullopt for a key never set. An empty string set explicitly must survive a restart
// as "" rather than as missing.
TEST_F(SecureStoreTest, ValuesSurviveARestartAndMissingIsNotEmpty) {
  auto& store = SecureStore::shared();
  EXPECT_EQ(store.get("accessToken"), std::nullopt);
  ASSERT_TRUE(store.set("accessToken", ""));
  // The embedded quotes and the escaped quote must survive the store's JSON encoding unchanged.
  ASSERT_TRUE(store.set("remember_accounts", R"([{"user":"an","password":"p\"w"}])"));
  ASSERT_TRUE(store.set("kdevice_id_dorvale", "Thiết bị 1"));
  ASSERT_TRUE(store.set("gone", "x"));
  // Removal before restart() shows that the removal itself was written to disk.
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
  // The hard link keeps the first file's inode. If set rewrote that file in place, "previous"
  // would show the new secret. It still shows "first", so the new content arrived as a new file
  // renamed over the old one.
  fs::create_hard_link(secureFile(), temp.path() / "previous");
  ASSERT_TRUE(store.set("accessToken", kSecret));

  EXPECT_EQ((*JSON::parse(readFile(secureFile())))["accessToken"], Value(kSecret));
  EXPECT_EQ((*JSON::parse(readFile(temp.path() / "previous")))["accessToken"], Value("first"));

  // A failing write and a refused value log, but say nothing of the value.
  fs::remove(secureFile());
  // A folder holding an entry now sits where the file goes, so renaming a new file over it fails.
  fs::create_directories(secureFile() / "in-the-way");
  EXPECT_FALSE(store.set("accessToken", std::string(kSecret) + "-2"));
  // The invalid UTF-8 byte is refused before any write, and memory keeps the earlier "-2" value.
  EXPECT_FALSE(store.set("accessToken", std::string(kSecret) + "\xff"));
  EXPECT_TRUE(log.anyContains("could not write"));
  EXPECT_TRUE(log.anyContains("not UTF-8"));
  // kSecret is a prefix of both refused values, so this one search also shows neither of them was
  // logged.
  EXPECT_FALSE(log.anyContains(kSecret));
  EXPECT_EQ(store.get("accessToken"), std::string(kSecret) + "-2");
}

// Four threads each set ten keys while reading another. After restart(), each thread's last key
// must be on disk, so no write replaced the file with a state that lacked another thread's key.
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
