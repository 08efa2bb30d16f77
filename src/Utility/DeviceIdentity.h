#pragma once

#include <optional>
#include <string>

namespace orvek {

// Who this device is, as the account server and the game's own records know it: the advertising
// identifier, the hardware address of "en0", an identifier kept in the secure store for as long as
// the app's data lives, and the hardware model. Every call asks the platform again; nothing is
// kept in memory. Main thread (like the rest of the kit), though nothing here needs it.
class DeviceIdentity {
 public:
  // The secure-store key of the stored identifier. The secure store belongs to the host app's
  // data folder, so the key alone names the item for this app.
  static constexpr const char* kStoredIdentifierKey = "kdevice_id_dorvale";

  // The advertising identifier as UUID text. The account server knows the device by it.
  static std::string getIdentifierManager();
  // The same advertising identifier: the name is older than the privacy rules that took the
  // hardware address away from apps, and the server still expects this value under it.
  static std::string getMacAddress();

  // The hardware address of "en0" as "%02X:%02X:%02X:%02X:%02X:%02X"; nothing when the
  // interface is missing or its address can't be read.
  static std::optional<std::string> macaddress();
  // md5 of macaddress() followed by the host's bundle identifier; nothing without an address.
  static std::optional<std::string> uniqueDeviceIdentifier();
  // md5 of the identifier kept in the secure store. The first call on a device without one
  // stores the vendor identifier (the raw text, not its digest); later calls read it back, so
  // the answer holds even after the vendor identifier changes. Systems before 6.0 had no vendor
  // identifier and use macaddress() instead. Nothing when there is no identifier at all.
  static std::optional<std::string> uniqueGlobalDeviceIdentifier();

  // The hardware model identifier ("iPhone3,1"); nothing when it can't be read.
  static std::optional<std::string> platform();
  static bool isIPhone4();
  static bool isIPhone4S();
  // The marketing name of platform() ("iPhone 4"); nothing for a model the table lacks.
  static std::optional<std::string> hardwareDescription();
};

}  // namespace orvek
