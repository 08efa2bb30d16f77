#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/services/Payment.h"
#include "platform/services/PaymentTransaction.h"
#include "platform/services/PaymentTransactionObserver.h"
#include "platform/services/ProductsRequest.h"

namespace platform::services {

// The in-app purchase store: its products, the payment queue and the app's receipt.
//
// Call it from the main thread. Observers and request delegates hear from it on the main queue
// (RunLoop::main()), never inside the caller's own call, one batch of transactions per call.
// A transaction stays in the queue until it is finished; those left unfinished when the app
// ended are delivered again to each observer added in the next run.
class Store {
 public:
  using TransactionList = std::vector<std::shared_ptr<PaymentTransaction>>;

  virtual ~Store() = default;

  // A request for the products with these identifiers; call start() on it.
  virtual std::shared_ptr<ProductsRequest> productsRequest(
      std::set<std::string> productIdentifiers) = 0;

  // The store keeps only a weak reference: an observer that is gone is dropped.
  virtual void addTransactionObserver(
      const std::shared_ptr<PaymentTransactionObserver>& observer) = 0;
  virtual void removeTransactionObserver(const PaymentTransactionObserver* observer) = 0;

  // Queues a purchase. It shows in transactions() at once, as purchasing.
  virtual void addPayment(const Payment& payment) = 0;
  // The unfinished transactions, in the order they were queued.
  virtual TransactionList transactions() const = 0;
  // Removes a transaction from the queue. One still purchasing is not finished.
  virtual void finishTransaction(const std::shared_ptr<PaymentTransaction>& transaction) = 0;

  // The app's receipt as the store wrote it; empty when there is none.
  virtual Data appStoreReceipt() const = 0;
};

}  // namespace platform::services
