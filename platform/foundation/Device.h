#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class UserInterfaceIdiom { Phone, Pad };

// Facts about the device the game runs on. Each one is a setting with a sensible default that a
// host or a test may override; reset() drops every override.
//
// The advertising identifier and the identifier for vendor are upper-case UUID texts made once
// from random bytes and kept in a small owner-only file in Environment::dataDirectory(), so that
// they stay the same from one run of the game to the next.
class Device {
 public:
  static Device& current();

  // The operating system's name, from uname ("Linux").
  std::string systemName() const;
  void setSystemName(std::string name);

  // The system version text; "8.0" unless set. Callers read it as text and as a number.
  std::string systemVersion() const;
  void setSystemVersion(std::string version);

  // The hardware model identifier: uname's machine ("x86_64"). Nothing when it can't be read.
  std::optional<std::string> hardwareModel() const;
  void setHardwareModel(std::optional<std::string> model);

  UserInterfaceIdiom userInterfaceIdiom() const;
  void setUserInterfaceIdiom(UserInterfaceIdiom idiom);
  // The layouts' one question of the idiom: a tablet gets the larger sizes.
  bool isPad() const { return userInterfaceIdiom() == UserInterfaceIdiom::Pad; }

  std::string advertisingIdentifier() const;
  void setAdvertisingIdentifier(std::string identifier);
  std::string identifierForVendor() const;
  void setIdentifierForVendor(std::string identifier);

  // The hardware address of the network interface `name`, as its bytes. Nothing when the name
  // is not a plain interface name, the interface does not exist or its address can't be read.
  std::optional<std::vector<std::uint8_t>> hardwareAddress(std::string_view name) const;
  // Pins the answer for one interface (nothing simulates a failed lookup).
  void setHardwareAddress(std::string name, std::optional<std::vector<std::uint8_t>> address);
  // Where interfaces are looked up: "/sys/class/net" unless set.
  void setNetworkInterfaceDirectory(std::filesystem::path directory);

  // Forgets every override and anything kept in memory; the identifier file stays, as it would
  // across a restart of the game.
  void reset();

 private:
  struct Identifiers {
    std::string advertising;
    std::string vendor;
  };

  Identifiers storedIdentifiersLocked() const;

  mutable std::mutex mutex_;
  std::optional<std::string> systemName_;
  std::optional<std::string> systemVersion_;
  std::optional<std::optional<std::string>> hardwareModel_;
  std::optional<UserInterfaceIdiom> idiom_;
  std::optional<std::string> advertising_;
  std::optional<std::string> vendor_;
  std::map<std::string, std::optional<std::vector<std::uint8_t>>, std::less<>> addresses_;
  std::optional<std::filesystem::path> interfaceDirectory_;
  // Identifiers made for a data folder that could not be written: they hold for this run.
  mutable std::map<std::filesystem::path, Identifiers> unsaved_;
  // Data folders already cleared of what interrupted writes of the identifier file left.
  mutable std::set<std::filesystem::path> swept_;
};

}  // namespace platform
