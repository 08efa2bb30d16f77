/*
 * Runs the reference account server inside the demo process. It registers one app key, one seeded
 * account and the coin price of the demo payment, and each secret is generated when the object is
 * built. The constructor starts listening on a free loopback port, and the destructor stops the
 * server. addPastTrades writes trade history straight into the running server, for the demo's own
 * account.
 */
#include "examples/demo-game/EmbeddedServer.h"

#include <utility>

#include "platform/foundation/Crypto.h"
#include "tools/account-server/AccountServer.h"

namespace orvek::demo {

namespace {

// Random letters and digits, from the system's cryptographic generator.
std::string madeUpSecret(std::size_t length) {
  static constexpr std::string_view kAlphabet =
      "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::string secret;
  for (std::uint8_t byte : platform::Crypto::randomBytes(length)) {
    // Each random byte is taken modulo the alphabet's size to pick one character, so the secret
    // has exactly `length` characters.
    secret += kAlphabet[byte % kAlphabet.size()];
  }
  return secret;
}

}  // namespace

EmbeddedServer::EmbeddedServer(std::string userName, platform::Log::Sink log)
    : userName_(std::move(userName)), password_(madeUpSecret(16)), appKey_(madeUpSecret(24)) {
  server::AccountServerOptions options;
  options.apps[kAppID] = appKey_;
  server::SeedAccount seed;
  seed.userName = userName_;
  seed.password = password_;
  options.accounts.push_back(seed);
  options.coinPrices[kPaymentID] = kPaymentPrice;
  options.log = std::move(log);
  server_ = std::make_unique<server::AccountServer>(std::move(options));
  // Port 0 lets the system choose a free port. baseUrl reports the port it chose.
  server_->start("127.0.0.1", 0);
}

EmbeddedServer::~EmbeddedServer() {
  server_->stop();
}

void EmbeddedServer::addPastTrades(const std::string& userName) {
  for (int i = 1; i <= kPastTrades; ++i) {
    server::TradeRecord record;
    record.transactionId = "DEMO-" + std::to_string(i);
    // Days below 10 get a leading zero, so the time text keeps a fixed width.
    record.time = "2026-11-" + std::string(i < 10 ? "0" : "") + std::to_string(i) + " 20:00:00";
    record.type = "IAP";
    // Amounts grow with the index: 100, 200 and so on up to 1200 for kPastTrades = 12.
    record.amount = 100 * i;
    server_->addTrade(userName, std::move(record));
  }
}

std::string EmbeddedServer::baseUrl() const {
  return server_->baseUrl();
}

}  // namespace orvek::demo
