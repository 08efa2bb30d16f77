#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/PaymentTransaction.h"
#include "platform/services/PaymentTransactionObserver.h"
#include "platform/services/ServiceError.h"

namespace platform::services {

class Store;

// The queue behind every Store: its transactions in order, its observers, and the delivery of
// updates in batches on the main queue. The stores decide what happens to a payment; this class
// makes sure every store tells its observers the same way.
//
// Each transaction has the state its observers last heard (PaymentTransaction's own) and the
// state the store last decided, which observers hear once the batch is delivered. A store that
// keeps its queue across runs saves the decided one, so nothing decided is lost by quitting.
//
// Main thread only. Hold it in a std::shared_ptr: pending deliveries follow it weakly.
class PaymentQueue : public std::enable_shared_from_this<PaymentQueue> {
 public:
  using TransactionList = std::vector<std::shared_ptr<PaymentTransaction>>;

  struct Update {
    std::shared_ptr<PaymentTransaction> transaction;
    PaymentTransactionState state;
    std::optional<ServiceError> error = std::nullopt;
  };

  struct Entry {
    std::shared_ptr<PaymentTransaction> transaction;
    PaymentTransactionState decidedState;
    std::optional<ServiceError> decidedError;
    // Left unfinished by an earlier run: every observer added in this run hears it.
    bool carriedOver = false;
  };

  // `owner` is what observers are told the updates came from; it must call detach() before it
  // goes away.
  explicit PaymentQueue(Store& owner) : owner_(&owner) {}
  void detach() { owner_ = nullptr; }

  void addObserver(const std::shared_ptr<PaymentTransactionObserver>& observer);
  void removeObserver(const PaymentTransactionObserver* observer);
  std::size_t observerCount() const;

  // Queues a new transaction, as purchasing, without telling anyone yet.
  void add(const std::shared_ptr<PaymentTransaction>& transaction);
  // Queues a transaction from an earlier run as it was left (its state, and the error of a
  // failed one); see Entry::carriedOver.
  void carryOver(const std::shared_ptr<PaymentTransaction>& transaction,
                 std::optional<ServiceError> error = std::nullopt);
  // Decides new states now and tells the observers in one batch on the main queue. A
  // transaction finished before the batch runs is left out of it.
  void deliver(std::vector<Update> updates);
  // A new payment: queues the transaction and announces it as purchasing; then, in a batch of
  // its own, announces `outcome` unless there is none or it leaves the payment purchasing.
  void purchase(const std::shared_ptr<PaymentTransaction>& transaction,
                std::optional<PaymentTransactionState> outcome,
                std::optional<ServiceError> error = std::nullopt);
  // Removes the transaction; false when it is not queued or still purchasing.
  bool finish(const std::shared_ptr<PaymentTransaction>& transaction);

  // What a restart of the app does to the queue: observers and undelivered batches are gone,
  // and every transaction comes back as a new object in its decided state, carried over.
  void relaunch();

  TransactionList transactions() const;
  const std::vector<Entry>& entries() const { return entries_; }
  std::shared_ptr<PaymentTransaction> find(const std::string& transactionIdentifier) const;

 private:
  struct Registration {
    const PaymentTransactionObserver* key;
    std::weak_ptr<PaymentTransactionObserver> observer;
  };

  void post(std::function<void(PaymentQueue&)> work);
  Entry* entryFor(const PaymentTransaction* transaction);
  bool isObserving(const PaymentTransactionObserver* observer) const;
  // Calls every current observer, or only `only`, with the batch.
  void notify(const TransactionList& batch, const PaymentTransactionObserver* only);

  Store* owner_;
  std::vector<Entry> entries_;
  std::vector<Registration> observers_;
  // Bumped by relaunch() so that batches of the "previous run" are never delivered.
  std::uint64_t generation_ = 0;
};

}  // namespace platform::services
