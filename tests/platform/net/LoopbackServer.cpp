#include "tests/platform/net/LoopbackServer.h"

#include <stdexcept>

namespace platform::testing {

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {
  countConnections();
}

LoopbackServer::LoopbackServer(const SelfSignedCertificate& identity)
    : server_(std::make_unique<httplib::SSLServer>(identity.certificate(), identity.key())),
      tls_(true) {
  countConnections();
}

LoopbackServer::~LoopbackServer() {
  if (thread_.joinable()) {
    // stop() does nothing until the accept loop runs, and the loop would then never end: wait
    // for it (it starts at once) unless it has already given up.
    while (!server_->is_running() && !listenEnded_) {
      std::this_thread::yield();
    }
    server_->stop();
    thread_.join();
  }
}

void LoopbackServer::countConnections() {
  // Generous, so that a slow machine never sees a connection dropped between two requests of a
  // reuse test. An idle kept-alive connection holds up stop() until the client closes it: tests
  // reset the session (closing its connections) before a server goes.
  server_->set_keep_alive_timeout(10);
  server_->set_keep_alive_max_count(100);
  // Without it a reply written in two pieces waits for the client's delayed acknowledgement.
  server_->set_tcp_nodelay(true);
  server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
    std::lock_guard lock(mutex_);
    clientPorts_.insert(request.remote_port);
    return httplib::Server::HandlerResponse::Unhandled;
  });
}

void LoopbackServer::start() {
  // Binding also listens, so clients can connect before the accept loop is running.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) {
    throw std::runtime_error("could not bind a loopback port");
  }
  thread_ = std::thread([this] {
    server_->listen_after_bind();
    listenEnded_ = true;
  });
}

std::string LoopbackServer::url(const std::string& path) const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

std::size_t LoopbackServer::connectionCount() const {
  std::lock_guard lock(mutex_);
  return clientPorts_.size();
}

}  // namespace platform::testing
