#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/QueuedStore.h"

namespace platform::services {

// A store for tests: it sells the products it is given, answers payments as scripted, lets a
// test put transactions in the queue in any state and simulate the next launch, and records
// what it was asked. Nothing is kept on disk. Make it with std::make_shared: its products
// requests follow it weakly.
class FakeStore : public QueuedStore, public std::enable_shared_from_this<FakeStore> {
 public:
  FakeStore();
  ~FakeStore() override;

  // Store (observers and the queue's list come from QueuedStore)
  std::shared_ptr<ProductsRequest> productsRequest(
      std::set<std::string> productIdentifiers) override;
  void addPayment(const Payment& payment) override;
  void finishTransaction(const std::shared_ptr<PaymentTransaction>& transaction) override;
  Data appStoreReceipt() const override { return receipt_; }

  // Script.
  void setProducts(std::vector<Product> products) { products_ = std::move(products); }
  // How a payment ends after it was announced as purchasing; nothing leaves it purchasing until
  // updateTransactions(). The default outcome is purchased.
  void setPaymentOutcome(std::optional<PaymentTransactionState> outcome) {
    defaultOutcome_ = outcome;
  }
  void setPaymentOutcome(const std::string& productIdentifier,
                         std::optional<PaymentTransactionState> outcome) {
    outcomes_[productIdentifier] = outcome;
  }
  // Puts new transactions in the queue and announces them in one batch.
  TransactionList enqueueTransactions(
      const std::vector<std::pair<std::string, PaymentTransactionState>>& productsAndStates);
  std::shared_ptr<PaymentTransaction> enqueueTransaction(const std::string& productIdentifier,
                                                         PaymentTransactionState state);
  // Moves queued transactions to new states, announced in one batch.
  void updateTransactions(const TransactionList& transactions, PaymentTransactionState state);
  // The app starts again: observers are gone, and unfinished transactions (as new objects) wait
  // for the next observer.
  void relaunch() { queue().relaunch(); }
  void setReceipt(Data receipt) { receipt_ = std::move(receipt); }

  // Record.
  const std::vector<std::set<std::string>>& startedProductRequests() const {
    return startedProductRequests_;
  }
  const std::vector<Payment>& addedPayments() const { return addedPayments_; }
  // Every transaction the store actually finished, in order.
  const TransactionList& finishedTransactions() const { return finished_; }
  std::size_t observerCount() const { return queue().observerCount(); }

 private:
  std::shared_ptr<PaymentTransaction> makeTransaction(const std::string& productIdentifier);

  std::vector<Product> products_;
  std::optional<PaymentTransactionState> defaultOutcome_ = PaymentTransactionState::Purchased;
  std::map<std::string, std::optional<PaymentTransactionState>> outcomes_;
  Data receipt_;
  std::vector<std::set<std::string>> startedProductRequests_;
  std::vector<Payment> addedPayments_;
  TransactionList finished_;
  int nextTransaction_ = 1;
};

}  // namespace platform::services
