/*
 * Holds the store's transactions with their decided states, and tells weakly held observers about
 * changes in batches posted to the main run loop. deliver() records the decided state on the entry
 * at once, but changes the transaction object only when its batch runs, so observers see the
 * states in the order they were announced. A posted batch runs only if the queue still exists,
 * still has an owner, and belongs to the current generation. relaunch() bumps that generation,
 * drops the observers and replaces each transaction with a fresh one marked carried over. Each
 * observer added after that hears those transactions in a batch of its own.
 */
#include "platform/services/PaymentQueue.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "platform/services/Store.h"

namespace platform::services {

void PaymentQueue::addObserver(const std::shared_ptr<PaymentTransactionObserver>& observer) {
  // Ignores null and live duplicates; a registration whose observer has expired does not count, so
  // a new object at the same address is added.
  if (!observer || isObserving(observer.get())) {
    return;
  }
  // The raw pointer is kept as a key so that removal by address still works after the observer has
  // expired.
  observers_.push_back({observer.get(), observer});
  const bool anyCarriedOver = std::any_of(entries_.begin(), entries_.end(),
                                          [](const Entry& entry) { return entry.carriedOver; });
  if (!anyCarriedOver) {
    return;
  }
  // The batch is made when it runs, so a transaction finished in the meantime is not repeated.
  post([key = observer.get()](PaymentQueue& queue) {
    TransactionList batch;
    for (const Entry& entry : queue.entries_) {
      if (entry.carriedOver) {
        batch.push_back(entry.transaction);
      }
    }
    // Only the new observer hears this replay; observers added earlier posted replays of their
    // own.
    queue.notify(batch, key);
  });
}

void PaymentQueue::removeObserver(const PaymentTransactionObserver* observer) {
  std::erase_if(observers_, [observer](const Registration& r) { return r.key == observer; });
}

std::size_t PaymentQueue::observerCount() const {
  return static_cast<std::size_t>(
      std::count_if(observers_.begin(), observers_.end(),
                    [](const Registration& r) { return !r.observer.expired(); }));
}

void PaymentQueue::add(const std::shared_ptr<PaymentTransaction>& transaction) {
  // A new transaction starts as purchasing, both visibly and as decided, whatever state it was
  // made with.
  transaction->state_ = PaymentTransactionState::Purchasing;
  entries_.push_back({transaction, PaymentTransactionState::Purchasing, std::nullopt, false});
}

void PaymentQueue::carryOver(const std::shared_ptr<PaymentTransaction>& transaction,
                             std::optional<ServiceError> error) {
  transaction->error_ = std::move(error);
  entries_.push_back({transaction, transaction->state_, transaction->error_, true});
}

void PaymentQueue::deliver(std::vector<Update> updates) {
  for (const Update& update : updates) {
    // Decided now, so a relaunch before the batch runs still keeps the outcome.
    if (Entry* entry = entryFor(update.transaction.get())) {
      entry->decidedState = update.state;
      entry->decidedError = update.error;
    }
  }
  post([updates = std::move(updates)](PaymentQueue& queue) {
    TransactionList batch;
    for (const Update& update : updates) {
      // A transaction finished between deliver() and now is neither changed nor announced.
      if (queue.entryFor(update.transaction.get()) == nullptr) {
        continue;
      }
      update.transaction->state_ = update.state;
      update.transaction->error_ = update.error;
      batch.push_back(update.transaction);
    }
    // A batch left empty, for example because every transaction was finished, tells no one.
    queue.notify(batch, nullptr);
  });
}

void PaymentQueue::purchase(const std::shared_ptr<PaymentTransaction>& transaction,
                            std::optional<PaymentTransactionState> outcome,
                            std::optional<ServiceError> error) {
  add(transaction);
  // Two posts make two batches. With outcome Failed, observers hear the transaction as purchasing
  // first and as failed in a later call. With no outcome, or Purchasing, it stays purchasing until
  // a later deliver().
  deliver({{transaction, PaymentTransactionState::Purchasing}});
  if (outcome && *outcome != PaymentTransactionState::Purchasing) {
    deliver({{transaction, *outcome, std::move(error)}});
  }
}

bool PaymentQueue::finish(const std::shared_ptr<PaymentTransaction>& transaction) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& entry) { return entry.transaction == transaction; });
  // Checks the visible state, so a transaction whose outcome is decided but not yet delivered
  // cannot be finished yet.
  if (it == entries_.end() || transaction->state_ == PaymentTransactionState::Purchasing) {
    return false;
  }
  entries_.erase(it);
  return true;
}

void PaymentQueue::relaunch() {
  // Batches posted before now, including replays for earlier observers, find a stale generation
  // and do nothing.
  ++generation_;
  observers_.clear();
  for (Entry& entry : entries_) {
    const PaymentTransaction& old = *entry.transaction;
    // Fresh objects take the decided state, so an outcome that was never delivered comes back as
    // that outcome; old pointers held elsewhere no longer match any entry.
    auto fresh = std::make_shared<PaymentTransaction>(old.transactionIdentifier(), old.payment(),
                                                      old.transactionDate(), entry.decidedState);
    fresh->error_ = entry.decidedError;
    entry.transaction = std::move(fresh);
    entry.carriedOver = true;
  }
}

PaymentQueue::TransactionList PaymentQueue::transactions() const {
  TransactionList list;
  list.reserve(entries_.size());
  for (const Entry& entry : entries_) {
    list.push_back(entry.transaction);
  }
  return list;
}

std::shared_ptr<PaymentTransaction> PaymentQueue::find(
    const std::string& transactionIdentifier) const {
  for (const Entry& entry : entries_) {
    // The first match wins; nullptr when no queued transaction has the identifier.
    if (entry.transaction->transactionIdentifier() == transactionIdentifier) {
      return entry.transaction;
    }
  }
  return nullptr;
}

void PaymentQueue::post(std::function<void(PaymentQueue&)> work) {
  // Holds the queue weakly and records the current generation, so a destroyed queue, a detached
  // owner or a relaunch drops the work without running it.
  RunLoop::main().post([weak = weak_from_this(), generation = generation_, work = std::move(work)] {
    auto self = weak.lock();
    if (!self || self->owner_ == nullptr || self->generation_ != generation) {
      return;
    }
    work(*self);
  });
}

PaymentQueue::Entry* PaymentQueue::entryFor(const PaymentTransaction* transaction) {
  for (Entry& entry : entries_) {
    // Matches by object identity, so an object replaced by relaunch() is not found.
    if (entry.transaction.get() == transaction) {
      return &entry;
    }
  }
  return nullptr;
}

bool PaymentQueue::isObserving(const PaymentTransactionObserver* observer) const {
  return std::any_of(observers_.begin(), observers_.end(), [observer](const Registration& r) {
    return r.key == observer && !r.observer.expired();
  });
}

void PaymentQueue::notify(const TransactionList& batch, const PaymentTransactionObserver* only) {
  if (batch.empty()) {
    return;
  }
  // Registrations of dead observers are purged before each batch is sent.
  std::erase_if(observers_, [](const Registration& r) { return r.observer.expired(); });
  // Observers may add or remove observers, or finish transactions, while they are told: work
  // from a copy, and skip one that was removed before its turn.
  std::vector<std::shared_ptr<PaymentTransactionObserver>> targets;
  for (const Registration& r : observers_) {
    if (only != nullptr && r.key != only) {
      continue;
    }
    if (auto observer = r.observer.lock()) {
      targets.push_back(std::move(observer));
    }
  }
  // Held so that an observer letting go of the store cannot pull the queue away mid-batch.
  auto keepAlive = shared_from_this();
  for (const auto& observer : targets) {
    // If the owner detaches during an earlier observer's call, the rest of the batch is dropped.
    if (owner_ == nullptr) {
      return;
    }
    // An observer that an earlier one removed during this batch is skipped.
    if (isObserving(observer.get())) {
      observer->paymentQueue(*owner_, batch);
    }
  }
}

}  // namespace platform::services
