/*
 * Keeps attribution local. The setters store the key and app id under one mutex, and a launch
 * becomes a log line naming only the app id. installID() reuses a well-formed id from the folder's
 * file, or makes and writes a random one, and caches it for the object's life.
 */
#include "platform/services/LocalAttributionTracker.h"

#include <cstdint>
#include <random>

#include "platform/foundation/Environment.h"
#include "platform/foundation/Log.h"
#include "platform/services/ServiceFiles.h"

namespace platform::services {

namespace {

// 32 lower-case hex digits in the usual 8-4-4-4-12 groups.
std::string randomInstallID() {
  // Each of the 32 digits is drawn on its own from random_device.
  std::random_device device;
  std::uniform_int_distribution<int> digit(0, 15);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) {
    // Dashes go before digits 8, 12, 16 and 20, so the result is 36 characters long.
    if (i == 8 || i == 12 || i == 16 || i == 20) {
      id += '-';
    }
    id += kHex[digit(device)];
  }
  return id;
}

bool looksLikeInstallID(const std::string& text) {
  if (text.size() != 36) {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Dash positions 8, 13, 18 and 23 are the generator's 8, 12, 16 and 20, shifted by the dashes
    // already written; upper-case hex fails.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = text[i];
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    if (dash ? c != '-' : !hex) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::filesystem::path LocalAttributionTracker::defaultFolder() {
  return Environment::dataDirectory() / "Attribution";
}

void LocalAttributionTracker::setDevKey(std::string devKey) {
  std::lock_guard lock(mutex_);
  devKey_ = std::move(devKey);
}

void LocalAttributionTracker::setAppID(std::string appID) {
  std::lock_guard lock(mutex_);
  appID_ = std::move(appID);
}

void LocalAttributionTracker::trackAppLaunch() {
  std::string appID;
  {
    std::lock_guard lock(mutex_);
    // Copied under the lock so that logging runs without holding it.
    appID = appID_;
  }
  Log::write("Attribution: app launch of app \"" + Log::outside(appID) + "\"");
}

std::string LocalAttributionTracker::installID() const {
  std::lock_guard lock(mutex_);
  // Once cached, the id is returned without touching the file again.
  if (!installID_.empty()) {
    return installID_;
  }
  const std::filesystem::path path = folder_ / "install-id";
  // A read that yields nothing, or text that fails the shape check, falls through to a new id.
  if (auto stored = ServiceFiles::read(path); stored && looksLikeInstallID(*stored)) {
    installID_ = *stored;
    return installID_;
  }
  installID_ = randomInstallID();
  // Should the write fail, the id still holds for this run; the next run makes a new one.
  ServiceFiles::write(path, installID_);
  return installID_;
}

}  // namespace platform::services
