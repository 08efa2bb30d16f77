/*
 * Test store. Product requests answer from the scripted catalogue, and payments become
 * transactions in a scripted state. Tests can also push new transactions or state changes into the
 * payment queue themselves. Transactions get sequential fake identifiers and the current
 * wall-clock time. Requests, payments and accepted finishes are recorded.
 */
#include "platform/services/FakeStore.h"

#include <chrono>

namespace platform::services {

namespace {

double secondsSince1970() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

FakeStore::FakeStore() = default;

FakeStore::~FakeStore() = default;

std::shared_ptr<ProductsRequest> FakeStore::productsRequest(
    std::set<std::string> productIdentifiers) {
  std::weak_ptr<FakeStore> weak = weak_from_this();
  return std::make_shared<ProductsRequest>(
      std::move(productIdentifiers), [weak](const std::set<std::string>& identifiers) {
        auto self = weak.lock();
        if (!self) {
          return ProductsResponse({}, identifiers);
        }
        // Recorded when the request runs, not when it is created.
        self->startedProductRequests_.push_back(identifiers);
        return ProductsResponse::fromCatalogue(self->products_, identifiers);
      });
}

void FakeStore::addPayment(const Payment& payment) {
  addedPayments_.push_back(payment);
  auto scripted = outcomes_.find(payment.productIdentifier());
  // A product with a scripted outcome uses it; any other product gets the default outcome.
  const auto outcome = scripted != outcomes_.end() ? scripted->second : defaultOutcome_;
  std::optional<ServiceError> error;
  // Only a failed outcome carries an error; every other state is purchased without one.
  if (outcome == PaymentTransactionState::Failed) {
    error = ServiceError{"FakeStore", 2, "The payment failed as scripted."};
  }
  queue().purchase(makeTransaction(payment.productIdentifier()), outcome, std::move(error));
}

void FakeStore::finishTransaction(const std::shared_ptr<PaymentTransaction>& transaction) {
  // Only a transaction that the queue accepts as finished is recorded.
  if (queue().finish(transaction)) {
    finished_.push_back(transaction);
  }
}

Store::TransactionList FakeStore::enqueueTransactions(
    const std::vector<std::pair<std::string, PaymentTransactionState>>& productsAndStates) {
  TransactionList added;
  std::vector<PaymentQueue::Update> updates;
  // All transactions are added to the queue before any update is delivered, so observers get one
  // batch covering every new transaction.
  for (const auto& [productIdentifier, state] : productsAndStates) {
    auto transaction = makeTransaction(productIdentifier);
    queue().add(transaction);
    added.push_back(transaction);
    updates.push_back({transaction, state});
  }
  queue().deliver(std::move(updates));
  return added;
}

std::shared_ptr<PaymentTransaction> FakeStore::enqueueTransaction(
    const std::string& productIdentifier, PaymentTransactionState state) {
  // A one-element batch; its list holds exactly the transaction made here.
  return enqueueTransactions({{productIdentifier, state}}).front();
}

void FakeStore::updateTransactions(const TransactionList& transactions,
                                   PaymentTransactionState state) {
  std::vector<PaymentQueue::Update> updates;
  for (const auto& transaction : transactions) {
    updates.push_back({transaction, state});
  }
  queue().deliver(std::move(updates));
}

std::shared_ptr<PaymentTransaction> FakeStore::makeTransaction(
    const std::string& productIdentifier) {
  // Each transaction takes the next number, so two in a row get identifiers such as fake-4 and
  // fake-5.
  return std::make_shared<PaymentTransaction>("fake-" + std::to_string(nextTransaction_++),
                                              Payment(productIdentifier), secondsSince1970());
}

}  // namespace platform::services
