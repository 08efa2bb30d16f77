/*
 * Checks how DeviceIdentity builds its identifiers and model names from the current device, the
 * main bundle's Info.plist and the secure store. Each test sets values on the device and then
 * reads the identity functions. AdapterTest resets the device, the store and the bundle cache
 * between tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "Utility/DeviceIdentity.h"
#include "Utility/StringHelper.h"
#include "kit/adapters/AdapterFixture.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/SecureStore.h"

namespace orvek::testing {
namespace {

class DeviceIdentityTest : public AdapterTest {
 protected:
  // The shared current device; its setters change what DeviceIdentity reads.
  platform::Device& device = platform::Device::current();
};

// getMacAddress gives the advertising identifier, not a hardware address.
TEST_F(DeviceIdentityTest, TheAdvertisingIdentifierGoesByBothNames) {
  device.setAdvertisingIdentifier("6D92078A-8246-4BA4-AE5B-76104861E7DC");
  EXPECT_EQ(DeviceIdentity::getIdentifierManager(), "6D92078A-8246-4BA4-AE5B-76104861E7DC");
  EXPECT_EQ(DeviceIdentity::getMacAddress(), "6D92078A-8246-4BA4-AE5B-76104861E7DC");
}

TEST_F(DeviceIdentityTest, HardwareAddressOfEn0) {
  // With no en0 address, both the formatted address and the unique identifier are absent.
  device.setHardwareAddress("en0", std::nullopt);
  EXPECT_EQ(DeviceIdentity::macaddress(), std::nullopt);
  EXPECT_EQ(DeviceIdentity::uniqueDeviceIdentifier(), std::nullopt);

  // The six bytes come out as upper-case hex pairs joined by colons, 0x0a giving "0A".
  device.setHardwareAddress("en0", std::vector<std::uint8_t>{0x0a, 0x1b, 0x2c, 0xd3, 0xe4, 0xf5});
  EXPECT_EQ(DeviceIdentity::macaddress(), "0A:1B:2C:D3:E4:F5");

  // Digested together with the host's bundle identifier.
  const auto bundle = platform::Environment::mainBundleDirectory();
  std::filesystem::create_directories(bundle);
  // The bundle identifier is read from Info.plist in the main bundle directory.
  std::ofstream(bundle / "Info.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>CFBundleIdentifier</key><string>com.example.game</string></dict></plist>
)";
  // Reset so the plist just written is read instead of a cached bundle.
  platform::Bundle::resetCache();
  // The digest input is the formatted address followed directly by the bundle identifier, with no
  // separator.
  EXPECT_EQ(DeviceIdentity::uniqueDeviceIdentifier(),
            StringHelper::md5("0A:1B:2C:D3:E4:F5com.example.game"));
}

// The first call, with an empty store, digests the vendor identifier and stores it raw; later
// calls use the stored value even after the vendor identifier changes or the store is read again
// from disk.
TEST_F(DeviceIdentityTest, TheStoredIdentifierIsWrittenOnceAndOutlivesTheVendorIdentifier) {
  auto& store = platform::SecureStore::shared();
  ASSERT_EQ(store.get(DeviceIdentity::kStoredIdentifierKey), std::nullopt);
  device.setIdentifierForVendor("0B9D1E2F-1111-4222-8333-444455556666");

  const auto first = DeviceIdentity::uniqueGlobalDeviceIdentifier();
  EXPECT_EQ(first, StringHelper::md5("0B9D1E2F-1111-4222-8333-444455556666"));
  // The raw identifier is stored, not its digest.
  EXPECT_EQ(store.get(DeviceIdentity::kStoredIdentifierKey),
            "0B9D1E2F-1111-4222-8333-444455556666");

  // A new vendor identifier (the app was reinstalled) and a restart change nothing.
  device.setIdentifierForVendor("99999999-AAAA-4BBB-8CCC-DDDDDDDDDDDD");
  EXPECT_EQ(DeviceIdentity::uniqueGlobalDeviceIdentifier(), first);
  // reload reads the store again, as after a restart.
  store.reload();
  EXPECT_EQ(DeviceIdentity::uniqueGlobalDeviceIdentifier(), first);
  EXPECT_EQ(store.get(DeviceIdentity::kStoredIdentifierKey),
            "0B9D1E2F-1111-4222-8333-444455556666");
}

TEST_F(DeviceIdentityTest, SystemsBeforeVendorIdentifiersUseTheHardwareAddress) {
  // On system 5.1.1 the hardware address path is taken, and with no en0 address the result is
  // absent.
  device.setSystemVersion("5.1.1");
  device.setHardwareAddress("en0", std::nullopt);
  EXPECT_EQ(DeviceIdentity::uniqueGlobalDeviceIdentifier(), std::nullopt);

  device.setHardwareAddress("en0", std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6});
  // The digest of the colon-joined address; this path writes nothing to the store.
  EXPECT_EQ(DeviceIdentity::uniqueGlobalDeviceIdentifier(), StringHelper::md5("01:02:03:04:05:06"));
  EXPECT_EQ(platform::SecureStore::shared().get(DeviceIdentity::kStoredIdentifierKey),
            std::nullopt);
}

// One model row: the raw hardware model, its expected description and the two flag results.
struct ModelCase {
  std::optional<std::string> model;
  std::optional<std::string> description;
  bool iPhone4;
  bool iPhone4S;
};

TEST_F(DeviceIdentityTest, ModelNames) {
  // Near neighbours check exactness: only "iPhone3,1" counts for isIPhone4 though "iPhone3,2"
  // shares its description, an unlisted or lower-cased model has no description, and an absent
  // model is absent everywhere.
  const std::vector<ModelCase> cases = {
      {"iPhone3,1", "iPhone 4", true, false},
      {"iPhone3,2", "iPhone 4", false, false},
      {"iPhone3,3", "iPhone 4 (CDMA)", false, false},
      {"iPhone4,1", "iPhone 4S", false, true},
      {"iPhone6,2", "iPhone 5S", false, false},
      {"iPod5,1", "iPod Touch (5 Gen)", false, false},
      {"iPad2,2", "iPad 2", false, false},
      {"iPad2,4", "iPad 2", false, false},
      {"iPad4,1", "iPad Air", false, false},
      {"x86_64", "Simulator", false, false},
      {"iPhone6,1", std::nullopt, false, false},
      {"iphone3,1", std::nullopt, false, false},
      {std::nullopt, std::nullopt, false, false},
  };
  for (const ModelCase& c : cases) {
    // Names each row in failures, an absent model showing as "<unreadable>".
    SCOPED_TRACE(c.model.value_or("<unreadable>"));
    device.setHardwareModel(c.model);
    // platform() gives back the raw model exactly as set.
    EXPECT_EQ(DeviceIdentity::platform(), c.model);
    EXPECT_EQ(DeviceIdentity::hardwareDescription(), c.description);
    EXPECT_EQ(DeviceIdentity::isIPhone4(), c.iPhone4);
    EXPECT_EQ(DeviceIdentity::isIPhone4S(), c.iPhone4S);
  }
}

}  // namespace
}  // namespace orvek::testing
