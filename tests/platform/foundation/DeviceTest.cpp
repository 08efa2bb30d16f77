/*
 * Tests for Device, which reports the system name, version, hardware model, interface idiom and
 * hardware addresses, each with per-object overrides, and keeps its advertising and vendor
 * identifiers in a JSON file under Environment's data folder. Each test gets a fresh temporary
 * folder set as the data folder, and a log sink captures lines into `logged` so tests can check
 * what was said and what was not. The identifier tests drive the file through restarts, damage,
 * FIFOs, links, leftover temporaries and an unwritable folder. The last test points the interface
 * folder at a fake tree to check which names reach a file.
 */
#include "platform/foundation/Device.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/foundation/Environment.h"
#include "platform/foundation/Log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Accepts only the 36-character form with dashes at indices 8, 13, 18 and 23 and upper-case hex
// digits everywhere else, so any lower-case UUID is refused.
bool isUpperCaseUUID(const std::string& text) {
  if (text.size() != 36) {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = text[i];
    if (dash ? c != '-' : !(std::isdigit(c) || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

// Keeps only the nine permission bits, so a file made 0600 reads as 0600 whatever its type bits
// are; if stat fails, the zeroed struct gives 0, which fails the checks that follow.
unsigned permissionsOf(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 0777;
}

// Makes any missing parent folders first, so tests can write into a data folder that Device has
// not created yet; the stream is a temporary, so it closes and flushes the content at the end of
// the statement.
void writeFile(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << content;
}

class DeviceTest : public ::testing::Test {
 protected:
  // Members, device included, are constructed before this body runs, so the data folder and sink
  // are set only after Device exists; mkdtemp replaces the XXXXXX so each test gets a folder of
  // its own.
  DeviceTest() {
    std::string pattern = (fs::temp_directory_path() / "device-test-XXXXXX").string();
    root = ::mkdtemp(pattern.data());
    Environment::setDataDirectory(root / "data");
    Log::setSink([this](std::string_view line) { logged.emplace_back(line); });
  }
  // Clears the sink before the vector it appends to is destroyed, and clears the data folder
  // setting so later tests do not point into the removed folder.
  ~DeviceTest() override {
    Log::setSink(nullptr);
    Environment::setDataDirectory({});
    fs::remove_all(root);
  }

  fs::path root;
  std::vector<std::string> logged;
  Device device;
};

TEST_F(DeviceTest, DefaultsAndOverrides) {
  utsname names{};
  ASSERT_EQ(::uname(&names), 0);
  // Without overrides, the name and model come from uname, the version is the fixed 8.0 and the
  // idiom is Phone.
  EXPECT_EQ(device.systemName(), names.sysname);
  EXPECT_EQ(device.hardwareModel(), std::string(names.machine));
  EXPECT_EQ(device.systemVersion(), "8.0");
  EXPECT_EQ(device.userInterfaceIdiom(), UserInterfaceIdiom::Phone);

  device.setSystemName("PhoneOS");
  device.setSystemVersion("10.3");
  device.setHardwareModel("iPad2,4");
  device.setUserInterfaceIdiom(UserInterfaceIdiom::Pad);
  device.setAdvertisingIdentifier("00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(device.systemName(), "PhoneOS");
  EXPECT_EQ(device.systemVersion(), "10.3");
  EXPECT_EQ(device.hardwareModel(), "iPad2,4");
  EXPECT_EQ(device.userInterfaceIdiom(), UserInterfaceIdiom::Pad);
  EXPECT_EQ(device.advertisingIdentifier(), "00000000-0000-0000-0000-000000000000");
  // An override of nullopt is kept as such rather than falling back to uname.
  device.setHardwareModel(std::nullopt);  // a model that can't be read
  EXPECT_EQ(device.hardwareModel(), std::nullopt);

  // reset drops every override set above; the advertising identifier is then checked only for its
  // UUID shape.
  device.reset();
  EXPECT_EQ(device.systemVersion(), "8.0");
  EXPECT_EQ(device.hardwareModel(), std::string(names.machine));
  EXPECT_EQ(device.userInterfaceIdiom(), UserInterfaceIdiom::Phone);
  EXPECT_TRUE(isUpperCaseUUID(device.advertisingIdentifier()));
}

TEST_F(DeviceTest, IdentifiersStayTheSameAcrossARestart) {
  const std::string advertising = device.advertisingIdentifier();
  const std::string vendor = device.identifierForVendor();
  EXPECT_TRUE(isUpperCaseUUID(advertising)) << advertising;
  EXPECT_TRUE(isUpperCaseUUID(vendor)) << vendor;
  EXPECT_NE(advertising, vendor);
  EXPECT_EQ(device.advertisingIdentifier(), advertising);

  // A restart: nothing in memory survives, only the file.
  device.reset();
  // A second Device has none of the first one's memory, so equal identifiers here can only come
  // from the file.
  Device afterRestart;
  EXPECT_EQ(afterRestart.advertisingIdentifier(), advertising);
  EXPECT_EQ(afterRestart.identifierForVendor(), vendor);

  // The file is the owner's alone, in a folder of the owner's own.
  const fs::path file = root / "data" / "device-identifiers.json";
  EXPECT_EQ(permissionsOf(file), 0600u);
  EXPECT_EQ(permissionsOf(root / "data"), 0700u);
  // The identifier file must be the only entry in the folder, so a temporary left behind by the
  // write would fail here.
  for (const auto& entry : fs::directory_iterator(root / "data")) {
    EXPECT_EQ(entry.path(), file) << "left behind: " << entry.path();
  }

  // Another installation (another data folder) has its own identifiers.
  Environment::setDataDirectory(root / "other");
  // The same object gives a different identifier once the data folder changes, so identifiers are
  // not held across a folder change.
  EXPECT_NE(afterRestart.advertisingIdentifier(), advertising);
}

TEST_F(DeviceTest, DamagedIdentifierFileIsReplacedWithoutLoggingItsContent) {
  const fs::path file = root / "data" / "device-identifiers.json";
  // The object is cut off before its closing brace, so it cannot parse.
  writeFile(file, "{\"advertisingIdentifier\":\"secret-garbage\"");
  const std::string advertising = device.advertisingIdentifier();
  EXPECT_TRUE(isUpperCaseUUID(advertising));
  // The damage must be reported, yet no line may quote the file's text.
  ASSERT_FALSE(logged.empty());
  for (const std::string& line : logged) {
    EXPECT_EQ(line.find("secret-garbage"), std::string::npos) << line;
  }
  // A new Device reading the file gets the same identifier, so the replacement was written back.
  EXPECT_EQ(Device().advertisingIdentifier(), advertising);

  // One damaged identifier is replaced; the good one is kept.
  writeFile(file, "{\"advertisingIdentifier\":\"" + advertising +
                      "\",\"identifierForVendor\":\"lower-case-is-not-valid\"}");
  // The advertising value is a valid UUID and survives, while the vendor value fails the
  // upper-case check and gets a new one.
  Device fresh;
  EXPECT_EQ(fresh.advertisingIdentifier(), advertising);
  EXPECT_TRUE(isUpperCaseUUID(fresh.identifierForVendor()));
}

// Whatever sits at the identifier file's path is read without waiting on it and without following
// it elsewhere: a link could pass another installation's identifiers off as this one's.
TEST_F(DeviceTest, AFifoOrALinkInPlaceOfTheIdentifierFileReadsAsNothing) {
  // The link's target holds distinct identifiers, so a followed link would show up as this
  // advertising value.
  const std::string foreignAdvertising = "11111111-2222-3333-4444-555555555555";
  const std::string foreign =
      "{\"advertisingIdentifier\":\"" + foreignAdvertising +
      "\",\"identifierForVendor\":\"66666666-7777-8888-9999-AAAAAAAAAAAA\"}";
  writeFile(root / "foreign.json", foreign);
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  // A FIFO with no writer would block a plain open for reading; the link points at a file outside
  // the data folder.
  const Case cases[] = {
      {"fifo", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
      {"link", [this](const fs::path& path) { fs::create_symlink(root / "foreign.json", path); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = root / c.name;
    fs::create_directories(data);
    Environment::setDataDirectory(data);
    // Each case has its own data folder, made before the FIFO or link is placed at the identifier
    // path.
    c.make(data / "device-identifiers.json");

    Device fresh;
    const std::string advertising = fresh.advertisingIdentifier();
    EXPECT_TRUE(isUpperCaseUUID(advertising)) << advertising;
    EXPECT_NE(advertising, foreignAdvertising);
    // The new identifiers replaced the FIFO or the link, and are kept from now on.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / "device-identifiers.json")));
    EXPECT_EQ(Device().advertisingIdentifier(), advertising);
  }
  // The target keeps its text: the replacement removed the link instead of writing through it.
  std::ifstream in(root / "foreign.json");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), foreign) << "the link's target";
}

// A write killed halfway leaves its temporary file behind, identifiers and all. The first read of
// the folder removes those, whether or not the identifier file itself is sound; other files and
// anything but a plain file stay.
TEST_F(DeviceTest, LeftoversOfAnInterruptedWriteAreRemovedOnFirstRead) {
  const std::string prefix = ".device-identifiers.json.tmp-";
  // In the sound case the identifier file is written first; in the other, the folder appears only
  // when writeFile makes it for the leftovers.
  for (const bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "beside a sound file" : "without a file");
    const fs::path data = root / (sound ? "sound" : "missing");
    Environment::setDataDirectory(data);
    if (sound) {
      ASSERT_TRUE(isUpperCaseUUID(Device().advertisingIdentifier()));
    }
    // Two plain files with the prefix (one half-written, one empty), a folder with the prefix, and
    // a temporary of some other file: only the first two may go.
    writeFile(data / (prefix + "Ab12Cd"), "{\"advertisingIdentifier\":\"half-writ");
    writeFile(data / (prefix + "Ef34Gh"), "");
    fs::create_directory(data / (prefix + "folder"));
    writeFile(data / ".other.json.tmp-Ab12Cd", "{}");
    // Cleared so that the count below covers only what the fresh Device logs.
    logged.clear();

    Device fresh;
    EXPECT_TRUE(isUpperCaseUUID(fresh.advertisingIdentifier()));
    EXPECT_FALSE(fs::exists(data / (prefix + "Ab12Cd")));
    EXPECT_FALSE(fs::exists(data / (prefix + "Ef34Gh")));
    EXPECT_TRUE(fs::is_directory(data / (prefix + "folder")));
    EXPECT_TRUE(fs::exists(data / ".other.json.tmp-Ab12Cd"));
    const auto said = std::count_if(logged.begin(), logged.end(), [](const std::string& line) {
      return line.find("removed 2 temporary file(s)") != std::string::npos;
    });
    // Exactly one line counts the two removed files; the folder and the other file are not
    // counted.
    EXPECT_EQ(said, 1);
  }
}

TEST_F(DeviceTest, UnwritableDataFolderStillGivesOneIdentifierPerRun) {
  // A plain file where a parent folder should be makes creating the data folder fail.
  writeFile(root / "blocker", "a file where the folder should be");
  Environment::setDataDirectory(root / "blocker" / "data");
  const std::string vendor = device.identifierForVendor();
  EXPECT_TRUE(isUpperCaseUUID(vendor));
  // With no file to keep it, the same object still returns the same identifier on a second call.
  EXPECT_EQ(device.identifierForVendor(), vendor);
  EXPECT_FALSE(logged.empty());
}

TEST_F(DeviceTest, HardwareAddressIsReadByPlainInterfaceNameOnly) {
  const fs::path interfaces = root / "net" / "class";
  device.setNetworkInterfaceDirectory(interfaces);
  // Mixed-case hex digits and a trailing newline, both of which the parser must accept.
  writeFile(interfaces / "en0" / "address", "a4:5e:60:E1:02:3f\n");
  writeFile(interfaces / "bad0" / "address", "a4:5e:6\n");
  writeFile(interfaces / "empty0" / "address", "\n");
  // Files that a name escaping the folder would reach.
  writeFile(interfaces / "address", "11:11:11:11:11:11\n");
  writeFile(root / "net" / "address", "22:22:22:22:22:22\n");
  writeFile(root / "net" / "x" / "address", "33:33:33:33:33:33\n");

  // Each pair of hex digits becomes one byte, so E1 reads as 0xe1.
  EXPECT_EQ(device.hardwareAddress("en0"),
            (std::vector<std::uint8_t>{0xa4, 0x5e, 0x60, 0xe1, 0x02, 0x3f}));
  // The first three name real folders whose files are missing, cut short or empty; the rest are
  // not plain names (empty, dot names, paths, a leading or trailing slash, a space, a colon, a
  // 16-character name), and each is refused even where a decoy file could be reached.
  const char* nothing[] = {"missing0", "bad0", "empty0", "",     ".",     "..",
                           "../x",     "en0/", "/en0",   "en0 ", "en0:1", "sixteen-chars-xx"};
  for (const char* name : nothing) {
    EXPECT_EQ(device.hardwareAddress(name), std::nullopt) << '"' << name << '"';
  }

  // An override of nullopt hides the file that still exists.
  device.setHardwareAddress("en0", std::nullopt);
  EXPECT_EQ(device.hardwareAddress("en0"), std::nullopt);
  // An override needs no folder or file for that name.
  device.setHardwareAddress("wlan9", std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6});
  EXPECT_EQ(device.hardwareAddress("wlan9"), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
  // reset drops the override, and with no wlan9 folder there is nothing to read.
  device.reset();
  EXPECT_EQ(device.hardwareAddress("wlan9"), std::nullopt);
}

}  // namespace
}  // namespace platform
