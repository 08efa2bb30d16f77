#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tools/account-server/Account.h"
#include "tools/account-server/AccountServerOptions.h"
#include "tools/account-server/ServerRecords.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace orvek::server {

struct ServerState;

// A small, real account server speaking the kit's protocol: every command at
// "/v1/user/<command>" (form bodies in, JSON replies with "status" and "msg" out), the Graph
// endpoints of the Facebook web sign-in, and the pictures and terms page its configuration
// points at. A request body over the options' limit, on any path, gets HTTP 413 and a JSON
// refusal instead. It listens on its own threads, over HTTPS when the options name a certificate
// and key. Its state lives as long as the object, across stop() and start().
//
// Integration tests start it on 127.0.0.1 port 0 and read what it received and what it keeps
// through the inspection methods below; the demo starts it embedded.
class AccountServer {
 public:
  explicit AccountServer(AccountServerOptions options);
  ~AccountServer();
  AccountServer(const AccountServer&) = delete;
  AccountServer& operator=(const AccountServer&) = delete;

  // Listens and returns the bound port (a free one for port 0). Throws std::runtime_error when
  // the certificate or key cannot be loaded or the address cannot be bound, and
  // std::logic_error when already running.
  int start(const std::string& host = "127.0.0.1", int port = 0);
  // Stops listening and waits for the request threads. Does nothing when not running.
  void stop();

  bool running() const { return server_ != nullptr; }
  bool secure() const;
  int port() const { return port_; }
  // "http://127.0.0.1:port" (or https), and the base URL of the commands below it.
  std::string origin() const;
  std::string baseUrl() const { return origin() + "/v1/user"; }

  // What arrived, oldest first; password, token, signature and code values read "***".
  std::vector<ReceivedRequest> receivedRequests() const;
  void clearReceivedRequests();

  std::optional<Account> account(std::string_view userName) const;
  std::vector<Account> accounts() const;

  // Makes a token fail from now on, as if its lifetime had run out; false for an unknown one.
  bool expireToken(std::string_view token);
  // The same for every token of a player; how many there were.
  std::size_t expireTokensOf(std::string_view userName);

  // Adds a row to a player's trade history or a message for that player alone; false when
  // there is no such player.
  bool addTrade(std::string_view userName, TradeRecord record);
  bool addMessage(std::string_view userName, InboxMessage message);

  std::vector<SupportRequest> supportRequests() const;
  std::vector<OutboxEntry> outbox() const;

 private:
  void installRoutes(httplib::Server& server);
  void refuseOversizedBody(const httplib::Request& request, httplib::Response& response);
  void log(std::string_view line) const;

  std::shared_ptr<ServerState> state_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace orvek::server
