/*
 * Tests Bundle, which reads a folder's Info.plist for its identifier and info, finds resources
 * inside it, and looks up bundles by identifier. Environment settings choose the main bundle
 * folder and the search folders. The StorageTest fixture supplies the temp folder and the captured
 * log that the checks read. Lookups by identifier scan each search folder and its direct children,
 * skip unreadable Info files with a logged reason, and keep found bundles until resetCache.
 */
#include "platform/foundation/Bundle.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include "StorageFixture.h"
#include "platform/foundation/PropertyList.h"

namespace platform::testing {
namespace {

using namespace std::string_literals;

class BundleTest : public StorageTest {
 protected:
  // A bundle folder whose Info.plist names `identifier` (in XML).
  static fs::path makeBundle(const fs::path& folder, const std::string& identifier) {
    fs::create_directories(folder);
    EXPECT_TRUE(PropertyList::writeXML(Dictionary{{"CFBundleIdentifier", Value(identifier)}},
                                       folder / "Info.plist"));
    return folder;
  }

  // The same, with the Info.plist in the binary format.
  static fs::path makeBinaryBundle(const fs::path& folder, const std::string& identifier) {
    fs::create_directories(folder);
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "CFBundleIdentifier", plist_new_string(identifier.c_str()));
    char* bytes = nullptr;
    std::uint32_t length = 0;
    // plist_to_bin allocates the output buffer, which must be released with plist_to_bin_free. The
    // tree is freed separately with plist_free.
    plist_to_bin(root, &bytes, &length);
    // The explicit length keeps every byte, because a binary plist contains zero bytes that would
    // cut a C-string copy short.
    writeFile(folder / "Info.plist", std::string(bytes, length));
    plist_to_bin_free(bytes);
    plist_free(root);
    return folder;
  }
};

TEST_F(BundleTest, MainBundleReadsItsInfoAndFindsItsResources) {
  const fs::path folder = temp.path() / "Game.app";
  fs::create_directories(folder);
  ASSERT_TRUE(PropertyList::writeXML(Dictionary{{"CFBundleIdentifier", Value("com.host.game")},
                                                {"CFBundleVersion", Value("1.4.2")},
                                                {"CFBundleName", Value("Game")},
                                                {"CFBundleDisplayName", Value("Trò chơi")}},
                                     folder / "Info.plist"));
  writeFile(folder / "OrvekConfig.plist", "<plist/>");
  Environment::setMainBundleDirectory(folder);

  const auto main = Bundle::main();
  EXPECT_EQ(main->bundleIdentifier(), "com.host.game");
  EXPECT_EQ(main->infoDictionary()["CFBundleVersion"], Value("1.4.2"));
  EXPECT_EQ(main->infoDictionary()["CFBundleDisplayName"], Value("Trò chơi"));
  // A key the Info.plist lacks reads as a nil Value, not as an error.
  EXPECT_TRUE(main->infoDictionary()["CFBundleShortVersionString"].isNil());
  EXPECT_EQ(main->resourcePath(), folder);
  // The receipt path is always StoreKit/receipt under the bundle, whether the file exists or not.
  EXPECT_EQ(main->appStoreReceiptPath(), folder / "StoreKit" / "receipt");
  EXPECT_EQ(main->pathForResource("OrvekConfig", "plist"), folder / "OrvekConfig.plist");
  // A resource can be named with its type apart, or whole with an empty type.
  EXPECT_EQ(main->pathForResource("OrvekConfig.plist", ""), folder / "OrvekConfig.plist");
  EXPECT_EQ(main->pathForResource("Absent", "plist"), std::nullopt);
  // While the main bundle directory setting is unchanged, main() returns the same object.
  EXPECT_EQ(Bundle::main(), main) << "made once while the setting stays";

  const fs::path other = makeBundle(temp.path() / "Other.app", "com.host.other");
  // A new setting makes main() answer with a new bundle.
  Environment::setMainBundleDirectory(other);
  EXPECT_EQ(Bundle::main()->bundleIdentifier(), "com.host.other");
}

TEST_F(BundleTest, ResourceNamesCannotLeaveTheBundle) {
  const fs::path folder = makeBundle(temp.path() / "Game.app", "com.host.game");
  fs::create_directories(folder / "sub");
  writeFile(folder / "sub" / "icon.png", "png");
  writeFile(temp.path() / "secret.plist", "outside");
  // The file exists inside the bundle, but any name containing ".." is refused.
  writeFile(folder / "a..b.png", "inside, but the name is refused all the same");
  Environment::setMainBundleDirectory(folder);
  const auto main = Bundle::main();

  // Refused: parent steps, paths into subfolders (even though sub/icon.png exists), absolute
  // paths, a slash in the type, and an empty name.
  const std::pair<std::string, std::string> refused[] = {
      {"../secret", "plist"}, {"..", ""},         {"sub/icon", "png"},    {"/etc/passwd", ""},
      {"a..b", "png"},        {"Info", "/plist"}, {"secret", "../plist"}, {"", "plist"},
  };
  for (const auto& [name, type] : refused) {
    // Cleared for each case, so each refusal must log on its own.
    log.clear();
    EXPECT_EQ(main->pathForResource(name, type), std::nullopt) << name << " . " << type;
    EXPECT_TRUE(log.anyContains("refused")) << name << " . " << type;
  }
  EXPECT_EQ(main->pathForResource("Info", "plist"), folder / "Info.plist");
}

TEST_F(BundleTest, FindsABundleByIdentifierInTheSearchFolders) {
  const fs::path host = makeBundle(temp.path() / "Game.app", "com.host.game");
  // A search folder that is itself a bundle is found too, along with its direct children.
  const fs::path first = makeBundle(temp.path() / "first", "com.search.root");
  const fs::path kit = makeBinaryBundle(first / "com.kestova.orvek", "com.kestova.orvek");
  // Two levels below a search folder, so the lookup does not reach it (com.too.deep is expected to
  // be missing).
  makeBundle(kit / "nested", "com.too.deep");
  fs::create_directories(first / "no-info");
  fs::create_directories(first / "broken");
  writeFile(first / "broken" / "Info.plist", "not a plist");
  const fs::path second = temp.path() / "second";
  const fs::path later = makeBundle(second / "b", "com.second.b");
  // Both b and c claim com.second.b. The lookup goes in name order, so b is the one returned.
  makeBundle(second / "c", "com.second.b");  // same identifier: the first in name order wins
  Environment::setMainBundleDirectory(host);
  // The missing third folder must be skipped without failing the lookups in the others.
  Environment::setBundleSearchDirectories({first, second, temp.path() / "missing-folder"});

  const std::pair<std::string, std::optional<fs::path>> cases[] = {
      {"com.host.game", host}, {"com.search.root", first},     {"com.kestova.orvek", kit},
      {"com.second.b", later}, {"com.too.deep", std::nullopt}, {"com.unknown", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [identifier, folder] : cases) {
    const auto bundle = Bundle::withIdentifier(identifier);
    if (!folder) {
      EXPECT_EQ(bundle, nullptr) << identifier;
      continue;
    }
    ASSERT_NE(bundle, nullptr) << identifier;
    EXPECT_EQ(bundle->bundlePath(), *folder) << identifier;
    EXPECT_EQ(bundle->bundleIdentifier(), identifier);
  }
  // Looking up the main bundle's identifier gives the main() object itself.
  EXPECT_EQ(Bundle::withIdentifier("com.host.game"), Bundle::main());
  // The unparseable Info.plist is logged by its path.
  EXPECT_TRUE(log.anyContains((first / "broken" / "Info.plist").string()));
}

TEST_F(BundleTest, HostileInfoFilesInSiblingFoldersAreSkippedWithTheReasonLogged) {
  // Every sibling's Info.plist is read on the way to the one asked for.
  const fs::path root = temp.path() / "bundles";
  fs::create_directories(root / "a-nul");
  writeFile(root / "a-nul" / "Info.plist",
            "<plist><dict><key>CFBundle\0Identifier</key><string>x</string></dict></plist>"s);
  fs::create_directories(root / "b-deep");
  std::string deep;
  // Ten thousand levels of nesting, far past what the reader accepts.
  for (int i = 0; i < 10'000; ++i) {
    deep += "<array>";
  }
  for (int i = 0; i < 10'000; ++i) {
    deep += "</array>";
  }
  writeFile(root / "b-deep" / "Info.plist", "<plist>" + deep + "</plist>");
  const fs::path kit = makeBundle(root / "c-kit", "com.kestova.orvek");
  Environment::setBundleSearchDirectories({root});

  // The siblings are read in name order, so a-nul and b-deep are read and rejected before c-kit is
  // found.
  const auto found = Bundle::withIdentifier("com.kestova.orvek");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->bundlePath(), kit);
  EXPECT_TRUE(log.anyContains((root / "a-nul" / "Info.plist").string() +
                              " is not a readable property list: a string or key holds a NUL"));
  EXPECT_TRUE(log.anyContains((root / "b-deep" / "Info.plist").string() +
                              " is not a readable property list: arrays and dictionaries nest"));
}

TEST_F(BundleTest, FoundBundlesAreRememberedAndMissesAreNot) {
  const fs::path root = temp.path() / "bundles";
  const fs::path kit = makeBundle(root / "kit", "com.kestova.orvek");
  Environment::setBundleSearchDirectories({root});

  const auto found = Bundle::withIdentifier("com.kestova.orvek");
  ASSERT_NE(found, nullptr);
  // The bundle is gone from disk, yet the next lookup still returns the remembered object.
  fs::remove_all(kit);
  EXPECT_EQ(Bundle::withIdentifier("com.kestova.orvek"), found);
  Bundle::resetCache();
  // After resetCache the folder is looked for again, and it is no longer there.
  EXPECT_EQ(Bundle::withIdentifier("com.kestova.orvek"), nullptr);

  makeBundle(root / "installed-later", "com.kestova.orvek");
  // The earlier miss was not remembered, so a bundle installed after it is found.
  const auto later = Bundle::withIdentifier("com.kestova.orvek");
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->bundlePath(), root / "installed-later");
}

TEST_F(BundleTest, AFolderWithoutInfoHasAnEmptyDictionaryAndNoIdentifier) {
  const fs::path folder = temp.path() / "Bare.app";
  fs::create_directories(folder);
  // Built directly over the folder, with no search or Environment setting involved.
  Bundle bare(folder);
  ASSERT_TRUE(bare.infoDictionary().isDictionary());
  EXPECT_TRUE(bare.infoDictionary().dictionary()->empty());
  EXPECT_EQ(bare.bundleIdentifier(), std::nullopt);
}

}  // namespace
}  // namespace platform::testing
