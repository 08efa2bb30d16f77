#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/services/Payment.h"
#include "platform/services/ServiceError.h"

namespace platform::services {

// Where a transaction stands. The numbers are the ones the store has always used, so that logs
// and stored files stay comparable.
enum class PaymentTransactionState {
  Purchasing = 0,  // the store is still working on it; it cannot be finished yet
  Purchased = 1,   // paid; stays in the queue until finished
  Failed = 2,
  Restored = 3,
  Deferred = 4,  // waiting for someone's approval; stays in the queue
};

std::string_view toString(PaymentTransactionState state);
// Reads the text toString() writes; nothing for any other text.
std::optional<PaymentTransactionState> paymentTransactionStateFromString(std::string_view text);

// One purchase in the payment queue. The store owns its state: it changes only when the store
// delivers an update, so an observer always sees the state that its batch announced.
class PaymentTransaction {
 public:
  PaymentTransaction(std::string transactionIdentifier, Payment payment, double transactionDate,
                     PaymentTransactionState state = PaymentTransactionState::Purchasing)
      : transactionIdentifier_(std::move(transactionIdentifier)),
        payment_(std::move(payment)),
        transactionDate_(transactionDate),
        state_(state) {}

  const std::string& transactionIdentifier() const { return transactionIdentifier_; }
  const Payment& payment() const { return payment_; }
  // Seconds since 1970 when the payment was added.
  double transactionDate() const { return transactionDate_; }
  PaymentTransactionState transactionState() const { return state_; }
  // Why a failed transaction failed; nothing otherwise.
  const std::optional<ServiceError>& error() const { return error_; }

 private:
  friend class PaymentQueue;

  std::string transactionIdentifier_;
  Payment payment_;
  double transactionDate_;
  PaymentTransactionState state_;
  std::optional<ServiceError> error_;
};

}  // namespace platform::services
