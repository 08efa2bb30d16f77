#pragma once

#include <array>
#include <mutex>
#include <vector>

#include "platform/foundation/HTTPCookie.h"
#include "platform/foundation/URLSessionHandles.h"

namespace platform {

class URLSession;

// The cookies of the whole process: every request of URLSession reads and writes this one store,
// so a cookie a server sets comes back on later requests to it, and deleting every cookie ends
// every web session at once. Safe to use from any thread.
class HTTPCookieStorage {
 public:
  // The store of URLSession::shared().
  static HTTPCookieStorage& shared();

  ~HTTPCookieStorage();
  HTTPCookieStorage(const HTTPCookieStorage&) = delete;
  HTTPCookieStorage& operator=(const HTTPCookieStorage&) = delete;

  std::vector<HTTPCookie> cookies() const;
  void deleteAllCookies();

 private:
  friend class URLSession;

  // Made by the session once the HTTP library is initialised, and destroyed before it is shut down.
  HTTPCookieStorage();
  // The library's share handle every transfer attaches to (a CURLSH*).
  void* curlShare() const { return share_.get(); }

  // One lock per kind of shared data, as the library asks for.
  static constexpr std::size_t kLockCount = 8;
  using ShareLocks = std::array<std::mutex, kLockCount>;

  ShareLocks shareLocks_;
  ShareHandle share_;
  // A handle that runs no transfer: it only reads and clears the shared cookie jar, one caller at
  // a time.
  mutable std::mutex controlMutex_;
  EasyHandle control_;
};

}  // namespace platform
