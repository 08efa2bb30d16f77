#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/services/QueuedStore.h"

namespace platform::services {

// The store of a device with no real store behind it: a local sandbox. The host (or a test)
// says which products it sells and how each purchase ends; payments then run through the queue
// as they would in a real store, with nothing charged.
//
// The queue outlives the process. Unfinished transactions are kept in
// `<folder>/transactions.json` and come back, in their last state, to the observers of the
// next run; the receipt is kept in `<folder>/receipt`. Both files are replaced atomically on
// every change; an unreadable one counts as empty (and is logged) and is replaced by the next
// change. Make it with std::make_shared: its products requests follow it weakly.
//
// The receipt is a JSON document, UTF-8, listing the purchases that are paid but not finished
// yet, in queue order:
//
//   {"sandbox": true,
//    "transactions": [{"id": "sandbox-...", "productId": "coins_100",
//                      "purchaseDate": "2024-05-01T10:00:00Z"}, ...]}
//
// "sandbox" is always true, so a server can refuse sandbox receipts in production. "id" is
// unique per purchase (a server credits each id once); "purchaseDate" is UTC. The file does not
// exist until the first purchase; finishing a transaction removes it from the list.
class SandboxStore : public QueuedStore, public std::enable_shared_from_this<SandboxStore> {
 public:
  // Environment::dataDirectory()/"StoreSandbox".
  static std::filesystem::path defaultFolder();

  // Reads the queue left by an earlier run from `folder`.
  explicit SandboxStore(std::filesystem::path folder = defaultFolder());
  ~SandboxStore() override;

  // Store (observers and the queue's list come from QueuedStore)
  std::shared_ptr<ProductsRequest> productsRequest(
      std::set<std::string> productIdentifiers) override;
  // A payment for a product the sandbox does not sell fails.
  void addPayment(const Payment& payment) override;
  void finishTransaction(const std::shared_ptr<PaymentTransaction>& transaction) override;
  Data appStoreReceipt() const override;

  // The products on sale, in the order a products response lists them.
  void setProducts(std::vector<Product> products) { products_ = std::move(products); }
  const std::vector<Product>& products() const { return products_; }
  // How payments end: purchased unless set otherwise. Purchasing leaves them hanging.
  void setPaymentOutcome(PaymentTransactionState outcome) { defaultOutcome_ = outcome; }
  void setPaymentOutcome(const std::string& productIdentifier, PaymentTransactionState outcome) {
    outcomes_[productIdentifier] = outcome;
  }
  // Moves an unfinished transaction to a new state, as an approval of a deferred purchase
  // would. False when no queued transaction has that identifier.
  bool updateTransaction(const std::string& transactionIdentifier, PaymentTransactionState state);

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path transactionsPath() const { return folder_ / "transactions.json"; }
  std::filesystem::path receiptPath() const { return folder_ / "receipt"; }
  void load();
  void save();
  void saveReceipt();

  std::filesystem::path folder_;
  std::vector<Product> products_;
  PaymentTransactionState defaultOutcome_ = PaymentTransactionState::Purchased;
  std::map<std::string, PaymentTransactionState, std::less<>> outcomes_;
};

}  // namespace platform::services
