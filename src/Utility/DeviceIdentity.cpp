/*
 * Reads device identifiers from the platform and shapes them. The advertising identifier passes
 * through unchanged, the hardware address of "en0" becomes hex text, and the two unique
 * identifiers are md5 digests of that address or of a secure-store value. Model checks compare the
 * platform's hardware-model text against fixed identifiers, and hardwareDescription maps it
 * through a first-match table.
 */
#include "Utility/DeviceIdentity.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

#include "Utility/StringHelper.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/SecureStore.h"
#include "platform/foundation/Value.h"

namespace orvek {

namespace {

// The first version with a vendor identifier.
constexpr double kFirstVendorIdentifierVersion = 6.0;

// First match wins: "iPhone3,2" is a plain iPhone 4 and both "iPad2,2" and "iPad2,4" are an
// iPad 2, whatever the rows after them say.
constexpr std::array<std::pair<std::string_view, std::string_view>, 33> kModelNames{{
    {"iPhone1,1", "iPhone 2G"},
    {"iPhone1,2", "iPhone 3G"},
    {"iPhone2,1", "iPhone 3GS"},
    {"iPhone3,1", "iPhone 4"},
    {"iPhone3,2", "iPhone 4"},
    {"iPhone3,3", "iPhone 4 (CDMA)"},
    {"iPhone4,1", "iPhone 4S"},
    {"iPhone5,1", "iPhone 5"},
    {"iPhone5,2", "iPhone 5 (GSM+CDMA)"},
    {"iPhone6,2", "iPhone 5S"},
    {"iPod1,1", "iPod Touch (1 Gen)"},
    {"iPod2,1", "iPod Touch (2 Gen)"},
    {"iPod3,1", "iPod Touch (3 Gen)"},
    {"iPod4,1", "iPod Touch (4 Gen)"},
    {"iPod5,1", "iPod Touch (5 Gen)"},
    {"iPad1,1", "iPad"},
    {"iPad1,2", "iPad 3G"},
    {"iPad2,1", "iPad 2 (WiFi)"},
    {"iPad2,2", "iPad 2"},
    {"iPad2,3", "iPad 2 (CDMA)"},
    {"iPad2,4", "iPad 2"},
    {"iPad2,5", "iPad Mini (WiFi)"},
    {"iPad2,6", "iPad Mini"},
    {"iPad2,7", "iPad Mini (GSM+CDMA)"},
    {"iPad3,1", "iPad 3 (WiFi)"},
    {"iPad3,2", "iPad 3 (GSM+CDMA)"},
    {"iPad3,3", "iPad 3"},
    {"iPad3,4", "iPad 4 (WiFi)"},
    {"iPad3,5", "iPad 4"},
    {"iPad3,6", "iPad 4 (GSM+CDMA)"},
    {"iPad4,1", "iPad Air"},
    {"i386", "Simulator"},
    {"x86_64", "Simulator"},
}};

std::string hostBundleIdentifier() {
  // An app without a bundle identifier contributes "", so uniqueDeviceIdentifier then digests the
  // address alone.
  return ::platform::Bundle::main()->bundleIdentifier().value_or("");
}

bool isModel(std::string_view model) {
  const auto current = DeviceIdentity::platform();
  // This is false when the model can't be read, not only when it differs.
  return current && *current == model;
}

// The identifier kept in the secure store, written from the vendor identifier the first time.
// An empty stored text cannot have come from here and is replaced like a missing one.
std::optional<std::string> storedIdentifier() {
  auto& store = ::platform::SecureStore::shared();
  // Any non-empty stored value wins, so the vendor identifier is read only when the store holds
  // nothing or an empty text.
  if (auto stored = store.get(DeviceIdentity::kStoredIdentifierKey); stored && !stored->empty()) {
    return stored;
  }
  std::string vendor = ::platform::Device::current().identifierForVendor();
  // With no vendor identifier nothing is written, so a later call tries the vendor identifier
  // again.
  if (vendor.empty()) {
    return std::nullopt;
  }
  store.set(DeviceIdentity::kStoredIdentifierKey, vendor);
  return vendor;
}

}  // namespace

std::string DeviceIdentity::getIdentifierManager() {
  return ::platform::Device::current().advertisingIdentifier();
}

std::string DeviceIdentity::getMacAddress() {
  return getIdentifierManager();
}

std::optional<std::string> DeviceIdentity::macaddress() {
  const auto address = ::platform::Device::current().hardwareAddress("en0");
  // Fewer than six bytes can't fill the format's six fields, so such an address counts as
  // unreadable. Bytes past the sixth are ignored.
  if (!address || address->size() < 6) {
    return std::nullopt;
  }
  const auto& b = *address;
  // Six two-digit fields plus five colons make 17 characters, and the terminator brings it to 18.
  char text[18];
  std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", b[0], b[1], b[2], b[3], b[4],
                b[5]);
  return std::string(text);
}

std::optional<std::string> DeviceIdentity::uniqueDeviceIdentifier() {
  const auto address = macaddress();
  if (!address) {
    return std::nullopt;
  }
  return StringHelper::md5(*address + hostBundleIdentifier());
}

std::optional<std::string> DeviceIdentity::uniqueGlobalDeviceIdentifier() {
  // The version text is read as a number. "6.1" gives 6.1 and takes the stored identifier, while
  // "5.1" falls back to the hardware address.
  const double version = ::platform::doubleFromText(::platform::Device::current().systemVersion());
  const auto identifier =
      version >= kFirstVendorIdentifierVersion ? storedIdentifier() : macaddress();
  if (!identifier) {
    return std::nullopt;
  }
  return StringHelper::md5(*identifier);
}

std::optional<std::string> DeviceIdentity::platform() {
  return ::platform::Device::current().hardwareModel();
}

bool DeviceIdentity::isIPhone4() {
  return isModel("iPhone3,1");
}

bool DeviceIdentity::isIPhone4S() {
  return isModel("iPhone4,1");
}

std::optional<std::string> DeviceIdentity::hardwareDescription() {
  const auto model = platform();
  if (!model) {
    return std::nullopt;
  }
  // This is a linear scan in table order, which is what makes the first matching row win.
  for (const auto& [identifier, name] : kModelNames) {
    if (identifier == *model) {
      return std::string(name);
    }
  }
  return std::nullopt;
}

}  // namespace orvek
