#include "Utility/IAPUtility.h"

#include <set>
#include <utility>

#include "Utility/SingleInstance.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Log.h"
#include "platform/services/Payment.h"
#include "platform/services/PaymentTransaction.h"
#include "platform/services/ProductsRequest.h"
#include "platform/services/ProductsResponse.h"
#include "platform/services/Services.h"

namespace orvek {

namespace {

using platform::services::PaymentTransaction;
using platform::services::PaymentTransactionState;
using platform::services::Product;

// Only these have been paid for; a deferred one still waits for someone's approval and must stay
// queued, whatever the server says about another transaction of the same product.
bool isFinishable(const PaymentTransaction& transaction) {
  const auto state = transaction.transactionState();
  return state == PaymentTransactionState::Purchased || state == PaymentTransactionState::Restored;
}

}  // namespace

std::shared_ptr<IAPUtility> IAPUtility::getInstance() {
  return SingleInstance<IAPUtility>::get([] {
    auto instance = std::make_shared<IAPUtility>(platform::services::Services::store());
    // The store follows its observers weakly, so this registration never keeps us alive.
    instance->store_->addTransactionObserver(instance);
    return instance;
  });
}

IAPUtility::IAPUtility(std::shared_ptr<platform::services::Store> store)
    : store_(std::move(store)) {}

void IAPUtility::setCallback(Callback callback) {
  buyCompletion_ = std::move(callback);
}

void IAPUtility::setupWithListPackages(
    const std::optional<std::vector<std::string>>& productIdentifiers) {
  if (!productIdentifiers) {
    return;
  }
  auto request = store_->productsRequest(
      std::set<std::string>(productIdentifiers->begin(), productIdentifiers->end()));
  request->setDelegate(weak_from_this());
  request->start();
}

void IAPUtility::productsRequest(platform::services::ProductsRequest& /*request*/,
                                 const platform::services::ProductsResponse& response) {
  listProducts_ = response.products();
}

void IAPUtility::buyWithPackageName(const std::string& productIdentifier) {
  for (const Product& product : listProducts_) {
    if (product.productIdentifier() == productIdentifier) {
      // A copy: buying may deliver a products answer that replaces the list.
      buyWithProduct(Product(product));
      return;
    }
  }
  // The player's tap ends here with nothing on screen, and the store's failure carries no
  // product id: the log is where a game sees which package its store does not sell.
  platform::Log::write("IAPUtility: the store does not sell \"" +
                       platform::Log::outside(productIdentifier) +
                       "\" (not among the products it listed, or it has not answered yet); "
                       "nothing was bought");
  report(kStatusFailed);
}

void IAPUtility::buyWithPackageIndex(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= listProducts_.size()) {
    report(kStatusFailed);
    return;
  }
  buyWithProduct(Product(listProducts_[static_cast<std::size_t>(index)]));
}

void IAPUtility::buyWithProduct(const Product& product) {
  store_->addPayment(platform::services::Payment::withProduct(product));
}

void IAPUtility::finishTransaction(const std::string& productIdentifier) {
  for (const auto& transaction : store_->transactions()) {
    if (transaction->payment().productIdentifier() == productIdentifier &&
        isFinishable(*transaction)) {
      store_->finishTransaction(transaction);
      return;
    }
  }
}

void IAPUtility::paymentQueue(
    platform::services::Store& queue,
    const std::vector<std::shared_ptr<platform::services::PaymentTransaction>>& updated) {
  bool sawPurchase = false;
  for (const auto& transaction : updated) {
    switch (transaction->transactionState()) {
      case PaymentTransactionState::Purchasing:
        break;
      case PaymentTransactionState::Purchased:
        // Left in the queue: only the account server's credit finishes it.
        sawPurchase = true;
        break;
      case PaymentTransactionState::Failed:
      case PaymentTransactionState::Restored:
        // Nothing the account server could credit: done with at once.
        queue.finishTransaction(transaction);
        report(kStatusFailed);
        break;
      case PaymentTransactionState::Deferred:
        report(kStatusDeferred);
        break;
    }
  }
  // One receipt covers every purchase of the batch.
  if (sawPurchase) {
    report(kStatusPurchased, receiptInBase64(queue));
  }
}

void IAPUtility::report(std::int64_t status, const std::optional<std::string>& data) const {
  // A copy: the callback may replace itself (the overlay is rebuilt after a login).
  if (const Callback callback = buyCompletion_) {
    callback(status, data);
  }
}

std::optional<std::string> IAPUtility::receiptInBase64(const platform::services::Store& store) {
  const platform::Data receipt = store.appStoreReceipt();
  if (receipt.bytes.empty()) {
    return std::nullopt;
  }
  return platform::Crypto::base64Encode(receipt.bytes);
}

}  // namespace orvek
