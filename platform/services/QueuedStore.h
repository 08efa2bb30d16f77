#pragma once

#include <memory>

#include "platform/services/PaymentQueue.h"
#include "platform/services/Store.h"

namespace platform::services {

// A Store whose transactions live in a PaymentQueue. Observers, the order of the queue and the
// delivery of batches are the queue's, so every store built on this behaves alike there; a
// subclass decides what happens to each payment and what it keeps.
class QueuedStore : public Store {
 public:
  ~QueuedStore() override;
  QueuedStore(const QueuedStore&) = delete;
  QueuedStore& operator=(const QueuedStore&) = delete;

  void addTransactionObserver(const std::shared_ptr<PaymentTransactionObserver>& observer) override;
  void removeTransactionObserver(const PaymentTransactionObserver* observer) override;
  TransactionList transactions() const override;

 protected:
  QueuedStore();

  PaymentQueue& queue() { return *queue_; }
  const PaymentQueue& queue() const { return *queue_; }

 private:
  std::shared_ptr<PaymentQueue> queue_;
};

}  // namespace platform::services
