#include "platform/foundation/Device.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <fstream>
#include <sstream>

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
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  std::vector<std::uint8_t> bytes;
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
  if (bytes.empty() || text.back() == ':') {
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) {
    return std::nullopt;
  }
  return content.str();
}

bool writeAll(int fd, const std::string& content) {
  std::size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// Replaces `file` as a whole: a crash mid-write leaves the old file, never half a new one. The
// file is readable by the owner alone, and a folder made here too.
bool writeAtomically(const std::filesystem::path& file, const std::string& content) {
  const std::filesystem::path folder = file.parent_path();
  std::error_code error;
  if (!std::filesystem::exists(folder, error)) {
    std::filesystem::create_directories(folder, error);
    if (error) {
      return false;
    }
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
  }
  std::string temporary = file.string() + ".XXXXXX";
  // mkostemp makes the file 0600.
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  const bool written = writeAll(fd, content) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temporary.c_str(), file.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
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
    if (const auto it = addresses_.find(name); it != addresses_.end()) {
      return it->second;
    }
    folder = interfaceDirectory_.value_or(kDefaultInterfaceDirectory);
  }
  if (!isPlainInterfaceName(name)) {
    return std::nullopt;
  }
  const auto text = readFile(folder / std::string(name) / "address");
  return text ? parseHardwareAddress(*text) : std::nullopt;
}

void Device::setHardwareAddress(std::string name,
                                std::optional<std::vector<std::uint8_t>> address) {
  std::lock_guard lock(mutex_);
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
  unsaved_.clear();
}

Device::Identifiers Device::storedIdentifiersLocked() const {
  const std::filesystem::path folder = Environment::dataDirectory();
  if (const auto it = unsaved_.find(folder); it != unsaved_.end()) {
    return it->second;
  }
  const std::filesystem::path file = folder / kIdentifierFile;
  Identifiers ids;
  if (const auto text = readFile(file)) {
    const auto stored = JSON::parse(*text);
    if (stored) {
      ids.advertising = (*stored)[kAdvertisingKey].textOrEmpty();
      ids.vendor = (*stored)[kVendorKey].textOrEmpty();
    }
    if (!isUUIDText(ids.advertising) || !isUUIDText(ids.vendor)) {
      Log::write("Device identifier file is damaged; replacing the damaged identifiers");
    }
  }
  bool made = false;
  for (std::string* id : {&ids.advertising, &ids.vendor}) {
    if (!isUUIDText(*id)) {
      *id = Crypto::randomUUIDString();
      made = true;
    }
  }
  if (made) {
    const Value content = Dictionary{{kAdvertisingKey, ids.advertising}, {kVendorKey, ids.vendor}};
    if (!writeAtomically(file, JSON::serialize(content))) {
      Log::write("Could not save the device identifiers; they hold for this run only");
      unsaved_.insert_or_assign(folder, ids);
    }
  }
  return ids;
}

}  // namespace platform
