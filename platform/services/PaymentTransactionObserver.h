#pragma once

#include <memory>
#include <vector>

namespace platform::services {

class PaymentTransaction;
class Store;

// Hears the payment queue's updates. The store calls it on the main queue, one batch per call,
// never from inside the call that caused the update.
class PaymentTransactionObserver {
 public:
  virtual ~PaymentTransactionObserver() = default;

  virtual void paymentQueue(
      Store& queue,
      const std::vector<std::shared_ptr<PaymentTransaction>>& updatedTransactions) = 0;
};

}  // namespace platform::services
