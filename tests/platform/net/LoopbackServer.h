#pragma once

#include <httplib.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "tests/platform/net/SelfSignedCertificate.h"

namespace platform::testing {

// An HTTP or HTTPS server on 127.0.0.1 and a port of the system's choosing, serving on its own
// thread. Routes are added through http() before start(). It counts the connections that carried
// a request, told apart by the client's port.
class LoopbackServer {
 public:
  LoopbackServer();
  explicit LoopbackServer(const SelfSignedCertificate& identity);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& http() { return *server_; }
  void start();

  int port() const { return port_; }
  // "http://127.0.0.1:<port><path>", or https for a TLS server.
  std::string url(const std::string& path) const;
  std::size_t connectionCount() const;

 private:
  void countConnections();

  std::unique_ptr<httplib::Server> server_;
  bool tls_ = false;
  int port_ = -1;
  std::thread thread_;
  std::atomic<bool> listenEnded_{false};
  mutable std::mutex mutex_;
  std::set<int> clientPorts_;
};

}  // namespace platform::testing
