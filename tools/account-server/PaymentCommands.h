#pragma once

#include "tools/account-server/CommandContext.h"
#include "tools/account-server/Reply.h"

namespace orvek::server {

// Coins and their history: "payment_4" (a store receipt), "payment_coin", "payment_log" and
// "trans".
class PaymentCommands {
 public:
  static Json storeReceipt(CommandContext& context);
  static Json coinPayment(CommandContext& context);
  static Json paymentLog(CommandContext& context);
  static Json tradeHistory(CommandContext& context);

  // How trade times read: "dd/MM/yyyy HH:mm:ss", UTC.
  static std::string tradeTime(ServerState::TimePoint time);
};

}  // namespace orvek::server
