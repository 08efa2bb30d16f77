#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Log.h"

namespace orvek::server {
class AccountServer;
}

namespace orvek::demo {

// The reference account server, started inside the demo on 127.0.0.1 (a free port), with one
// app and one seeded account. Every secret it holds is made up when it starts, so the demo
// carries no built-in password or key; the demo hands them to the kit and never prints them.
class EmbeddedServer {
 public:
  static constexpr const char* kAppID = "orvek-demo";
  // What the demo's coin payment buys, and what it costs.
  static constexpr const char* kPaymentID = "demo-sword";
  static constexpr std::int64_t kPaymentPrice = 60;

  // Starts listening; throws std::runtime_error when it cannot.
  EmbeddedServer(std::string userName, platform::Log::Sink log);
  ~EmbeddedServer();
  EmbeddedServer(const EmbeddedServer&) = delete;
  EmbeddedServer& operator=(const EmbeddedServer&) = delete;

  // How many earlier trades addPastTrades gives a player: more than one page of history.
  static constexpr int kPastTrades = 12;

  // Gives `userName` kPastTrades earlier trades, as a player who has played for a while has.
  void addPastTrades(const std::string& userName);

  // "http://127.0.0.1:<port>/v1/user".
  std::string baseUrl() const;
  const std::string& appKey() const { return appKey_; }
  const std::string& userName() const { return userName_; }
  const std::string& password() const { return password_; }

 private:
  std::string userName_;
  std::string password_;
  std::string appKey_;
  std::unique_ptr<server::AccountServer> server_;
};

}  // namespace orvek::demo
