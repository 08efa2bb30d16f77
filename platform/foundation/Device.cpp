/*
 * Answers facts about the device, each from an override held under the mutex or else from uname, a
 * fixed default, the network interface folder, or the identifier file in the data folder. Every
 * public accessor locks mutex_ first, and storedIdentifiersLocked relies on that lock being held
 * while it reads, repairs or creates the two UUIDs. hardwareAddress copies what it needs and
 * releases the lock before reading the filesystem.
 */
#include "platform/foundation/Device.h"

#include <sys/utsname.h>

#include <cctype>
#include <utility>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PercentEncoding.h"

namespace platform {

namespace {

constexpr const char* kIdentifierFile = "device-identifiers.json";
constexpr const char* kAdvertisingKey = "advertisingIdentifier";
constexpr const char* kVendorKey = "identifierForVendor";
constexpr const char* kDefaultSystemVersion = "8.0";
constexpr const char* kDefaultInterfaceDirectory = "/sys/class/net";

// Only 36 characters pass, with dashes at positions 8, 13, 18 and 23 and upper-case hex digits
// everywhere else, so a lower-case UUID text counts as damaged and gets replaced.
bool isUUIDText(std::string_view text) {
  if (text.size() != 36) {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

// The kernel's own rule for interface names. It also keeps a lookup inside the interface folder:
// no "/" to reach elsewhere, no "." or ".." to climb out.
bool isPlainInterfaceName(std::string_view name) {
  if (name.empty() || name.size() >= 16 || name == "." || name == "..") {
    return false;
  }
  for (const char c : name) {
    if (c == '/' || c == ':' || c == '\0' || std::isspace(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  return true;
}

// "aa:bb:cc:dd:ee:ff" (any number of pairs) to its bytes.
std::optional<std::vector<std::uint8_t>> parseHardwareAddress(std::string_view text) {
  // Drops trailing whitespace such as the newline that ends the address file, so the last pair is
  // not refused.
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  std::vector<std::uint8_t> bytes;
  // Each pair takes three characters. For "aa:bb", i=0 reads "aa" with ':' at 2, and i=3 reads
  // "bb" at the end, giving {0xaa, 0xbb}. A single digit such as "a:bb" is refused because text[2]
  // is 'b' rather than ':'.
  for (std::size_t i = 0; i < text.size(); i += 3) {
    if (i + 2 > text.size() || (i + 2 < text.size() && text[i + 2] != ':')) {
      return std::nullopt;
    }
    const auto high = PercentEncoding::hexDigit(text[i]);
    const auto low = PercentEncoding::hexDigit(text[i + 1]);
    if (!high || !low) {
      return std::nullopt;
    }
    bytes.push_back(static_cast<std::uint8_t>(*high << 4 | *low));
  }
  // Empty text yields no bytes and is refused before back() is read. A trailing colon, as in
  // "aa:", passes the loop but is refused here.
  if (bytes.empty() || text.back() == ':') {
    return std::nullopt;
  }
  return bytes;
}

// The whole file, or nothing when it is missing or can't be read (a FIFO, a device or a folder
// there included: those are never waited on).
std::optional<std::string> readFile(const std::filesystem::path& path,
                                    AtomicFile::Links links = AtomicFile::Links::Follow) {
  AtomicFile::ReadResult result = AtomicFile::read(path, links);
  if (result.status != AtomicFile::ReadStatus::Ok) {
    return std::nullopt;
  }
  return std::move(result.contents);
}

// Replaces `file` as a whole: a crash mid-write leaves the old file, never half a new one. The
// file is the owner's alone, and so is the data folder when it is made here.
bool writeIdentifiers(const std::filesystem::path& file, const std::string& content) {
  // Any non-zero result from createFolder or write is taken as failure.
  if (AtomicFile::createFolder(file.parent_path(), std::filesystem::perms::owner_all)) {
    return false;
  }
  return !AtomicFile::write(
      file, content, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

std::optional<utsname> systemNames() {
  utsname names{};
  if (::uname(&names) != 0) {
    return std::nullopt;
  }
  return names;
}

}  // namespace

Device& Device::current() {
  static Device device;
  return device;
}

std::string Device::systemName() const {
  std::lock_guard lock(mutex_);
  if (systemName_) {
    return *systemName_;
  }
  const auto names = systemNames();
  // Nothing is cached: without an override, each call asks uname again and answers "Linux" when it
  // fails.
  return names ? std::string(names->sysname) : std::string("Linux");
}

void Device::setSystemName(std::string name) {
  std::lock_guard lock(mutex_);
  systemName_ = std::move(name);
}

std::string Device::systemVersion() const {
  std::lock_guard lock(mutex_);
  return systemVersion_.value_or(kDefaultSystemVersion);
}

void Device::setSystemVersion(std::string version) {
  std::lock_guard lock(mutex_);
  systemVersion_ = std::move(version);
}

std::optional<std::string> Device::hardwareModel() const {
  std::lock_guard lock(mutex_);
  if (hardwareModel_) {
    return *hardwareModel_;
  }
  const auto names = systemNames();
  // An empty machine field counts as unknown rather than as an empty model.
  if (!names || names->machine[0] == '\0') {
    return std::nullopt;
  }
  return std::string(names->machine);
}

void Device::setHardwareModel(std::optional<std::string> model) {
  std::lock_guard lock(mutex_);
  hardwareModel_ = std::move(model);
}

UserInterfaceIdiom Device::userInterfaceIdiom() const {
  std::lock_guard lock(mutex_);
  return idiom_.value_or(UserInterfaceIdiom::Phone);
}

void Device::setUserInterfaceIdiom(UserInterfaceIdiom idiom) {
  std::lock_guard lock(mutex_);
  idiom_ = idiom;
}

std::string Device::advertisingIdentifier() const {
  std::lock_guard lock(mutex_);
  // Without an override, every call goes back to storedIdentifiersLocked, which rereads the file
  // unless this folder's identifiers are held in unsaved_.
  return advertising_ ? *advertising_ : storedIdentifiersLocked().advertising;
}

void Device::setAdvertisingIdentifier(std::string identifier) {
  std::lock_guard lock(mutex_);
  advertising_ = std::move(identifier);
}

std::string Device::identifierForVendor() const {
  std::lock_guard lock(mutex_);
  return vendor_ ? *vendor_ : storedIdentifiersLocked().vendor;
}

void Device::setIdentifierForVendor(std::string identifier) {
  std::lock_guard lock(mutex_);
  vendor_ = std::move(identifier);
}

std::optional<std::vector<std::uint8_t>> Device::hardwareAddress(std::string_view name) const {
  std::filesystem::path folder;
  {
    std::lock_guard lock(mutex_);
    // The std::less<> comparator lets the string_view find a key without building a string. A
    // pinned answer is returned even for a name the plain-name check below would refuse.
    if (const auto it = addresses_.find(name); it != addresses_.end()) {
      return it->second;
    }
    folder = interfaceDirectory_.value_or(kDefaultInterfaceDirectory);
  }
  if (!isPlainInterfaceName(name)) {
    return std::nullopt;
  }
  // For "eth0" and the default folder, this reads /sys/class/net/eth0/address.
  const auto text = readFile(folder / std::string(name) / "address");
  return text ? parseHardwareAddress(*text) : std::nullopt;
}

void Device::setHardwareAddress(std::string name,
                                std::optional<std::vector<std::uint8_t>> address) {
  std::lock_guard lock(mutex_);
  // Pinning nothing makes later lookups of this name answer nothing without touching the
  // filesystem.
  addresses_.insert_or_assign(std::move(name), std::move(address));
}

void Device::setNetworkInterfaceDirectory(std::filesystem::path directory) {
  std::lock_guard lock(mutex_);
  interfaceDirectory_ = std::move(directory);
}

void Device::reset() {
  std::lock_guard lock(mutex_);
  systemName_.reset();
  systemVersion_.reset();
  hardwareModel_.reset();
  idiom_.reset();
  advertising_.reset();
  vendor_.reset();
  addresses_.clear();
  interfaceDirectory_.reset();
  // After this, the next identifier read goes back to the file and sweeps its folder again.
  unsaved_.clear();
  swept_.clear();
}

// mutex_ must already be held, since this changes unsaved_ and swept_. The data folder is asked
// for on each call, so a changed setting is followed at once.
Device::Identifiers Device::storedIdentifiersLocked() const {
  const std::filesystem::path folder = Environment::dataDirectory();
  // Identifiers that could not be saved win over the file, so they stay the same for the rest of
  // the run.
  if (const auto it = unsaved_.find(folder); it != unsaved_.end()) {
    return it->second;
  }
  const std::filesystem::path file = folder / kIdentifierFile;
  // A write killed halfway leaves its temporary file, identifiers included; the first read of a
  // folder in this run clears them, while no write of ours is under way (the lock is held).
  if (swept_.insert(folder).second) {
    AtomicFile::removeTemporaries(file, "Device");
  }
  Identifiers ids;
  // Never through a link: it could show another installation's (or anyone's) file as ours.
  if (const auto text = readFile(file, AtomicFile::Links::Refuse)) {
    const auto stored = JSON::parse(*text);
    if (stored) {
      ids.advertising = (*stored)[kAdvertisingKey].textOrEmpty();
      ids.vendor = (*stored)[kVendorKey].textOrEmpty();
    }
    // This also logs when the text is not valid JSON. A missing file logs nothing and simply gets
    // new identifiers.
    if (!isUUIDText(ids.advertising) || !isUUIDText(ids.vendor)) {
      Log::write("Device identifier file is damaged; replacing the damaged identifiers");
    }
  }
  bool made = false;
  // Each identifier is checked on its own. If the vendor one is valid and the advertising one is
  // empty, only the advertising one is made anew, and the file is rewritten with both.
  for (std::string* id : {&ids.advertising, &ids.vendor}) {
    if (!isUUIDText(*id)) {
      *id = Crypto::randomUUIDString();
      made = true;
    }
  }
  if (made) {
    const Value content = Dictionary{{kAdvertisingKey, ids.advertising}, {kVendorKey, ids.vendor}};
    if (!writeIdentifiers(file, JSON::serialize(content))) {
      Log::write("Could not save the device identifiers; they hold for this run only");
      // Without this, the next call would find no file and make different identifiers.
      unsaved_.insert_or_assign(folder, ids);
    }
  }
  return ids;
}

}  // namespace platform
