#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvek::server {

// One row of a player's trade history ("trans").
struct TradeRecord {
  std::string transactionId;
  std::string time;
  std::string type;
  // What the player paid: a store purchase's price (the kit shows "$0.99" for 0.99), a coin
  // payment's coins.
  double amount = 0;
  std::string gameIcon;
};

// A support request ("feedback") as the player's form filled it.
struct SupportRequest {
  std::string appId;
  std::string user;
  std::string type;
  std::string characterName;
  std::string serverName;
  std::string errorTime;
  std::string contact;
  std::string description;
  std::string purchaseType;
  std::string transactionId;
};

// A mail or text message the server would have sent: verification and recovery codes and
// recovered passwords. A test (or the demo) reads them where a player would read their phone.
struct OutboxEntry {
  enum class Channel { Email, Sms };
  Channel channel = Channel::Email;
  std::string address;
  std::string text;
  // The code or new password the message carries.
  std::string secret;
};

// One request as the server received it, with secrets masked.
struct ReceivedRequest {
  std::string method;
  std::string path;
  // The command name for "/v1/user/<command>", empty for other paths.
  std::string command;
  std::vector<std::pair<std::string, std::string>> form;
  // The reply's "status", or the HTTP status for requests outside the command set.
  int status = 0;
};

}  // namespace orvek::server
