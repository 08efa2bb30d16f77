/*
 * Keeps the kit's four addresses in one process-wide record guarded by a mutex: readers copy a
 * string out under the lock, while configuration and reset rewrite fields under it. The record is
 * a function-local static, so it is built on first use.
 */
#include "Controller/ServerAddresses.h"

#include <mutex>

namespace orvek {

namespace {

constexpr const char* kDefaultServerURL = "https://api.kestova.com/v1/user";
constexpr const char* kDefaultGraphURL = "https://graph.facebook.com";
constexpr const char* kDefaultFacebookWebURL = "https://www.facebook.com";

struct Addresses {
  std::mutex mutex;
  std::string server = kDefaultServerURL;
  std::string serverDebug = kDefaultServerURL;
  std::string graph = kDefaultGraphURL;
  std::string facebookWeb = kDefaultFacebookWebURL;
};

Addresses& addresses() {
  static Addresses a;
  return a;
}

// Returns a copy, so a caller's string stays valid after a later override.
std::string read(std::string Addresses::*field) {
  std::lock_guard lock(addresses().mutex);
  return addresses().*field;
}

// Takes no lock itself; callers must already hold the mutex. An empty or non-text value leaves the
// field as it stands.
void override(const platform::Value& config, const char* key, std::string Addresses::*field) {
  const std::string* text = config[key].string();
  if (text && !text->empty()) {
    addresses().*field = *text;
  }
}

}  // namespace

std::string ServerAddresses::serverURL() {
  return read(&Addresses::server);
}
std::string ServerAddresses::serverURLDebug() {
  return read(&Addresses::serverDebug);
}
std::string ServerAddresses::graphURL() {
  return read(&Addresses::graph);
}
std::string ServerAddresses::facebookWebURL() {
  return read(&Addresses::facebookWeb);
}

void ServerAddresses::applyConfiguration(const platform::Value& config) {
  std::lock_guard lock(addresses().mutex);
  override(config, "ServerURL", &Addresses::server);
  // Without a debug address of its own, the debug setting follows the production one.
  addresses().serverDebug = addresses().server;
  override(config, "ServerURLDebug", &Addresses::serverDebug);
  override(config, "GraphURL", &Addresses::graph);
  override(config, "FacebookWebURL", &Addresses::facebookWeb);
}

void ServerAddresses::reset() {
  std::lock_guard lock(addresses().mutex);
  Addresses& a = addresses();
  a.server = a.serverDebug = kDefaultServerURL;
  a.graph = kDefaultGraphURL;
  a.facebookWeb = kDefaultFacebookWebURL;
}

}  // namespace orvek
