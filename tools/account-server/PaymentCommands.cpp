/*
 * Runs the coin commands against the shared server state. storeReceipt credits each new purchase
 * from a Base64 JSON receipt once, using the ledger's record of credited ids, and lists the
 * product ids to finish. coinPayment spends coins at a price taken from the options. tradeHistory
 * returns one page of the player's ledger, and paymentLog only acknowledges the request.
 * storeReceipt, coinPayment and tradeHistory dereference context.player, which the router sets for
 * these routes because each of them needs a token.
 */
#include "tools/account-server/PaymentCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>

#include "platform/foundation/Crypto.h"
#include "tools/account-server/FormValues.h"
#include "tools/account-server/Messages.h"
#include "tools/account-server/StaticAssets.h"

namespace orvek::server {

namespace {

// A package must have this paymentType for a receipt to credit it; transactions for any other
// package are skipped.
constexpr int kStorePurchase = 4;
constexpr std::string_view kStoreTradeType = "IAP";
constexpr std::string_view kCoinTradeType = "COIN";

// Every payment reply carries the balance: the kit sets its coin count from "coin" whatever the
// status, and reads a missing one as 0.
Json withBalance(Json reply, const Account& account) {
  reply["coin"] = account.coins;
  return reply;
}

// The transactions of a sandbox receipt: {"sandbox": true, "transactions": [{"id",
// "productId", "purchaseDate"}]}, sent as Base64. Nothing when it is not one.
std::optional<Json> receiptTransactions(const std::string& base64) {
  std::string text;
  if (base64.empty() || !platform::Crypto::base64Decode(base64, text)) {
    return std::nullopt;
  }
  // The third argument turns off exceptions, so text that is not JSON yields a value that is not
  // an object, and the check below refuses it.
  Json receipt = Json::parse(text, nullptr, false);
  if (!receipt.is_object() || !receipt.contains("transactions") ||
      !receipt["transactions"].is_array()) {
    return std::nullopt;
  }
  return receipt["transactions"];
}

// Whole amounts (coins, dong) go out as integers, as they always have; a price as its decimal.
Json amountJson(double amount) {
  const double whole = std::trunc(amount);
  // For example, 20000.0 goes out as 20000 while 0.99 stays 0.99. The 1e15 bound keeps the cast to
  // int64 within range.
  if (whole == amount && std::fabs(whole) < 1e15) {
    return static_cast<std::int64_t>(whole);
  }
  return amount;
}

std::string textOf(const Json& object, const char* key) {
  const auto found = object.find(key);
  // A missing field or one that is not a string reads as empty, which storeReceipt treats as
  // absent.
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

std::string PaymentCommands::tradeTime(ServerState::TimePoint time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm parts{};
  // gmtime_r breaks the time down as UTC, whatever the host's time zone, into the local parts
  // rather than a shared static buffer.
  gmtime_r(&seconds, &parts);
  char text[32];
  // With a four-digit year the text is 19 characters, well inside the 32-byte buffer.
  std::strftime(text, sizeof text, "%d/%m/%Y %H:%M:%S", &parts);
  return text;
}

Json PaymentCommands::storeReceipt(CommandContext& context) {
  ServerState& state = context.state;
  Account& account = *context.player;
  Json finish = Json::array();
  const auto transactions = receiptTransactions(context.form.value("receiptData"));
  // Counts only first-time credits; this count chooses the success text below.
  int credited = 0;
  if (transactions.has_value()) {
    for (const Json& transaction : *transactions) {
      if (!transaction.is_object()) {
        continue;
      }
      const std::string id = textOf(transaction, "id");
      const std::string productId = textOf(transaction, "productId");
      const StorePackage* package = state.package(productId);
      // A transaction with no id, an unknown product or a package of another payment type is
      // dropped: it is neither credited nor listed to finish.
      if (id.empty() || package == nullptr || package->paymentType != kStorePurchase) {
        continue;
      }
      // Each purchase pays out once; a receipt sent again (its reply was lost, say) still
      // lists it, so that the store can finish it.
      if (state.trades.markCredited(id)) {
        account.coins += package->coins;
        ++credited;
        // The ledger row records the package's price, not its coins, under the type "IAP".
        state.trades.add(
            account.id,
            TradeRecord{id, tradeTime(context.now), std::string(kStoreTradeType), package->price,
                        state.urlOr(state.options.settings.iconUrl, StaticAssets::kGameIcon)});
      }
      // Each product id is listed once, so two transactions of the same product give a single
      // entry in "data".
      if (std::find(finish.begin(), finish.end(), productId) == finish.end()) {
        finish.push_back(productId);
      }
    }
  }
  // If no transaction was usable, the receipt itself is refused, and "data" is an empty list.
  if (finish.empty()) {
    Json reply = withBalance(Reply::failure(messages::kReceiptInvalid), account);
    reply["data"] = Json::array();
    return reply;
  }
  Json reply = withBalance(
      Reply::success(credited > 0 ? messages::kReceiptCredited : messages::kReceiptAlreadyCredited),
      account);
  reply["data"] = std::move(finish);
  return reply;
}

Json PaymentCommands::coinPayment(CommandContext& context) {
  ServerState& state = context.state;
  Account& account = *context.player;
  const FormBody& form = context.form;
  // Both the character and its server must be named; otherwise nothing is charged.
  if (form.value("char_id").empty() || form.value("server_id").empty()) {
    return withBalance(Reply::failure(messages::kMissingTarget), account);
  }
  const std::string paymentId = form.value("payment_id");
  const auto listed = state.options.coinPrices.find(paymentId);
  // An id missing from coinPrices falls back to defaultCoinPrice. A price of zero or less, from
  // either source, refuses the payment.
  const std::int64_t price =
      listed != state.options.coinPrices.end() ? listed->second : state.options.defaultCoinPrice;
  if (price <= 0) {
    return withBalance(Reply::failure(messages::kUnknownPayment), account);
  }
  // For example, 50 coins against a price of 80 is refused and the balance stays 50; with 100
  // coins the balance becomes 20 and a COIN trade is logged.
  if (account.coins < price) {
    return withBalance(Reply::failure(messages::kNotEnoughCoins), account);
  }
  account.coins -= price;
  // A coin payment has no store id, so its ledger row gets a fresh random UUID.
  state.trades.add(
      account.id,
      TradeRecord{platform::Crypto::randomUUIDString(), tradeTime(context.now),
                  std::string(kCoinTradeType), static_cast<double>(price),
                  state.urlOr(state.options.settings.iconUrl, StaticAssets::kGameIcon)});
  return withBalance(Reply::success(messages::kCoinPaymentDone), account);
}

Json PaymentCommands::paymentLog(CommandContext&) {
  // Acknowledges the report without storing anything.
  return Reply::success();
}

Json PaymentCommands::tradeHistory(CommandContext& context) {
  // A negative page number becomes 0, an unreadable one falls back to 0, and values beyond int are
  // clamped; for example, "page=-3" asks for page 0.
  const int page = static_cast<int>(std::clamp<std::int64_t>(
      FormValues::integer(context.form.value("page")), 0, std::numeric_limits<int>::max()));
  const TradeLedger::Page found =
      context.state.trades.page(context.player->id, page, context.state.options.tradePageSize);
  Json records = Json::array();
  for (const TradeRecord& record : found.records) {
    records.push_back(Json{{"transid", record.transactionId},
                           {"time", record.time},
                           {"type", record.type},
                           {"amount", amountJson(record.amount)},
                           {"gameIcon", record.gameIcon}});
  }
  Json reply = Reply::success();
  reply["trans"] = std::move(records);
  reply["totalPage"] = found.totalPages;
  // curPage echoes the clamped page, not the raw form value.
  reply["curPage"] = page;
  return reply;
}

}  // namespace orvek::server
