#include "platform/services/QueuedStore.h"

namespace platform::services {

QueuedStore::QueuedStore() : queue_(std::make_shared<PaymentQueue>(*this)) {}

QueuedStore::~QueuedStore() {
  // A batch still waiting on the main queue must not name a store that is gone.
  queue_->detach();
}

void QueuedStore::addTransactionObserver(
    const std::shared_ptr<PaymentTransactionObserver>& observer) {
  queue_->addObserver(observer);
}

void QueuedStore::removeTransactionObserver(const PaymentTransactionObserver* observer) {
  queue_->removeObserver(observer);
}

Store::TransactionList QueuedStore::transactions() const {
  return queue_->transactions();
}

}  // namespace platform::services
