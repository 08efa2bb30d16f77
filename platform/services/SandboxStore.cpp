/*
 * Runs a local store on top of the payment queue: each payment gets a random "sandbox-" identifier
 * and an outcome taken from the per-product or default setting, the queue takes it, and every
 * change rewrites both the transactions file and the receipt. The constructor calls load() once,
 * which feeds the last run's transactions back through carryOver before any observer can be added.
 * Products requests hold the store weakly. save() and saveReceipt() read each entry's decided
 * state, so the files can be ahead of what observers have been told.
 */
#include "platform/services/SandboxStore.h"

#include <chrono>
#include <ctime>

#include "platform/foundation/Crypto.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/Log.h"
#include "platform/services/ServiceFiles.h"

namespace platform::services {

namespace {

constexpr const char* kDomain = "SandboxStore";

double secondsSince1970() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The cast drops any fraction of a second; gmtime_r gives UTC, and the 32-byte buffer holds the
// 20-character text with room to spare.
std::string utcText(double secondsSince1970) {
  const auto seconds = static_cast<std::time_t>(secondsSince1970);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

// Every sandbox failure has code 2 in this domain, apart from code 1, which
// ServiceError::unavailable uses.
ServiceError failure(std::string message) {
  return ServiceError{kDomain, 2, std::move(message)};
}

}  // namespace

std::filesystem::path SandboxStore::defaultFolder() {
  return Environment::dataDirectory() / "StoreSandbox";
}

SandboxStore::SandboxStore(std::filesystem::path folder) : folder_(std::move(folder)) {
  load();
}

SandboxStore::~SandboxStore() = default;

std::shared_ptr<ProductsRequest> SandboxStore::productsRequest(
    std::set<std::string> productIdentifiers) {
  // weak_from_this() is empty unless the store is owned by a shared_ptr, which is why it must be
  // built with make_shared. If it was not, or if the store is gone when the request is answered,
  // lock() fails and every requested identifier comes back invalid.
  std::weak_ptr<SandboxStore> weak = weak_from_this();
  return std::make_shared<ProductsRequest>(
      std::move(productIdentifiers), [weak](const std::set<std::string>& identifiers) {
        auto self = weak.lock();
        return self ? ProductsResponse::fromCatalogue(self->products_, identifiers)
                    : ProductsResponse({}, identifiers);
      });
}

void SandboxStore::addPayment(const Payment& payment) {
  const std::string& productIdentifier = payment.productIdentifier();
  auto transaction = std::make_shared<PaymentTransaction>("sandbox-" + Crypto::randomLowercase(16),
                                                          payment, secondsSince1970());
  // A per-product setting overrides the default. For example, with the default Purchased and
  // "coins_100" set to Failed, a coins_100 payment fails and every other payment is purchased.
  PaymentTransactionState outcome = defaultOutcome_;
  if (auto it = outcomes_.find(productIdentifier); it != outcomes_.end()) {
    outcome = it->second;
  }
  // The whole product list is scanned. A product that is not on sale fails with its own message,
  // whatever outcome was set for it.
  bool sold = false;
  for (const Product& product : products_) {
    sold = sold || product.productIdentifier() == productIdentifier;
  }
  std::optional<ServiceError> error;
  if (!sold) {
    outcome = PaymentTransactionState::Failed;
    error = failure("The product is not on sale: " + productIdentifier);
  } else if (outcome == PaymentTransactionState::Failed) {
    error = failure("The payment was declined.");
  }
  // Saving right after queuing, before the batch reaches observers on the main queue, is what
  // keeps the payment if the app quits first.
  queue().purchase(transaction, outcome, std::move(error));
  save();
}

void SandboxStore::finishTransaction(const std::shared_ptr<PaymentTransaction>& transaction) {
  // The files are rewritten only when finish returns true, so a call that the queue turns down
  // costs no write.
  if (queue().finish(transaction)) {
    save();
  }
}

// The bytes are the receipt file exactly as written. A missing or unreadable file gives empty
// Data, which is this store's "no receipt".
Data SandboxStore::appStoreReceipt() const {
  const auto content = ServiceFiles::read(receiptPath());
  if (!content) {
    return {};
  }
  return Data{std::vector<std::uint8_t>(content->begin(), content->end())};
}

bool SandboxStore::updateTransaction(const std::string& transactionIdentifier,
                                     PaymentTransactionState state) {
  // An identifier the queue does not hold returns false and writes nothing.
  auto transaction = queue().find(transactionIdentifier);
  if (!transaction) {
    return false;
  }
  PaymentQueue::Update update{transaction, state};
  // A Failed update carries the same declined message that addPayment uses. Every other state is
  // delivered with no error.
  if (state == PaymentTransactionState::Failed) {
    update.error = failure("The payment was declined.");
  }
  queue().deliver({update});
  save();
  return true;
}

// A missing file leaves the queue empty without a log. Text that does not parse, or has no
// "transactions" list, is logged once and then replaced by the next save. Each entry missing "id"
// or "productId", or with a state that does not parse, is skipped alone. A saved "error" comes
// back as a new sandbox failure with only its message kept, so its original domain and code are
// not restored.
void SandboxStore::load() {
  const auto text = ServiceFiles::read(transactionsPath());
  if (!text) {
    return;
  }
  const auto document = JSON::parse(*text);
  const Value::List* list = document ? (*document)["transactions"].list() : nullptr;
  if (list == nullptr) {
    Log::write("Store sandbox: " + Log::outside(transactionsPath().string()) +
               " is unreadable; starting with an empty queue");
    return;
  }
  for (const Value& item : *list) {
    const std::string* identifier = item["id"].string();
    const std::string* productIdentifier = item["productId"].string();
    const std::string* stateText = item["state"].string();
    const auto state = stateText ? paymentTransactionStateFromString(*stateText) : std::nullopt;
    if (identifier == nullptr || productIdentifier == nullptr || !state) {
      Log::write("Store sandbox: skipped an unreadable transaction in " +
                 Log::outside(transactionsPath().string()));
      continue;
    }
    std::optional<ServiceError> error;
    if (const std::string* message = item["error"].string()) {
      error = failure(*message);
    }
    // "date" is read with doubleValue() without checking its type, and the saved state is handed
    // to the queue as it stands.
    queue().carryOver(std::make_shared<PaymentTransaction>(*identifier, Payment(*productIdentifier),
                                                           item["date"].doubleValue(), *state),
                      std::move(error));
  }
}

void SandboxStore::save() {
  // What is saved is what the store has decided, delivered or not: quitting before a batch is
  // delivered must not lose a payment.
  Value::List list;
  // One item per queue entry, in queue order, with the decided state and error, not the delivered
  // ones.
  for (const PaymentQueue::Entry& entry : queue().entries()) {
    const PaymentTransaction& transaction = *entry.transaction;
    Value::Dictionary item{
        {"id", transaction.transactionIdentifier()},
        {"productId", transaction.payment().productIdentifier()},
        {"date", transaction.transactionDate()},
        {"state", std::string(toString(entry.decidedState))},
    };
    if (entry.decidedError) {
      item["error"] = entry.decidedError->message;
    }
    list.emplace_back(std::move(item));
  }
  ServiceFiles::write(transactionsPath(),
                      JSON::serialize(Value::Dictionary{{"transactions", list}}));
  saveReceipt();
}

void SandboxStore::saveReceipt() {
  Value::List purchases;
  for (const PaymentQueue::Entry& entry : queue().entries()) {
    // Only entries decided as Purchased go on the receipt, so a finished purchase, which leaves
    // the queue, drops off it too.
    if (entry.decidedState != PaymentTransactionState::Purchased) {
      continue;
    }
    const PaymentTransaction& transaction = *entry.transaction;
    purchases.emplace_back(Value::Dictionary{
        {"id", transaction.transactionIdentifier()},
        {"productId", transaction.payment().productIdentifier()},
        {"purchaseDate", utcText(transaction.transactionDate())},
    });
  }
  const auto current = ServiceFiles::read(receiptPath());
  // No purchase yet means no receipt at all, as on a fresh install.
  if (!current && purchases.empty()) {
    return;
  }
  const std::string receipt =
      JSON::serialize(Value::Dictionary{{"sandbox", true}, {"transactions", std::move(purchases)}});
  // current is an optional string, so this is true only when the file was read and matches byte
  // for byte; an unchanged receipt is not rewritten.
  if (current == receipt) {
    return;
  }
  ServiceFiles::write(receiptPath(), receipt);
}

}  // namespace platform::services
