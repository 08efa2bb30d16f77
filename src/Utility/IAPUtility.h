#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/PaymentTransactionObserver.h"
#include "platform/services/Product.h"
#include "platform/services/ProductsRequestDelegate.h"
#include "platform/services/Store.h"

namespace orvek {

// The kit's only contact with the in-app purchase store: asks it for the products the server's
// catalogue names, buys them by product id, watches the payment queue and hands the app's receipt
// to one callback when a purchase went through. It knows nothing of the account server: a
// purchased transaction stays in the queue (and comes back at every launch) until
// finishTransaction() is called for it, once the server has credited it.
//
// The store delivers transaction updates and product answers on the main queue, and the callback
// runs inside those deliveries, so every store result reaches the kit on the main thread. Call the
// other methods from the main thread too.
class IAPUtility : public platform::services::PaymentTransactionObserver,
                   public platform::services::ProductsRequestDelegate,
                   public std::enable_shared_from_this<IAPUtility> {
 public:
  // The only statuses the callback ever gets.
  static constexpr std::int64_t kStatusPurchased = 0;  // data: the app receipt in Base64
  static constexpr std::int64_t kStatusFailed = 1;     // no data
  static constexpr std::int64_t kStatusDeferred = 3;   // waiting for approval; no data

  // (status, data). Data is the Base64 receipt with status 0, and nothing otherwise (also with
  // status 0 when the store has no receipt to give).
  using Callback = std::function<void(std::int64_t status, const std::optional<std::string>& data)>;

  // The single instance. Making it registers it as the observer of the store installed then,
  // for the life of the process: purchases left unfinished by an earlier run arrive from here on.
  static std::shared_ptr<IAPUtility> getInstance();

  explicit IAPUtility(std::shared_ptr<platform::services::Store> store);

  // Replaces the callback; nothing is reported while there is none.
  void setCallback(Callback callback);

  // Asks the store for these products (as a set: order and repeats don't matter). The answer
  // replaces listProducts(). Nothing happens for a missing list.
  void setupWithListPackages(const std::optional<std::vector<std::string>>& productIdentifiers);
  // The products of the latest answer, in the store's order; empty before the first one.
  const std::vector<platform::services::Product>& listProducts() const { return listProducts_; }

  // Buys the first kept product with exactly this id; status 1 at once when there is none (also
  // before any answer has arrived), without asking the store, and a log line naming the id.
  void buyWithPackageName(const std::string& productIdentifier);
  // Buys the kept product at this position; status 1 at once when it is out of range.
  void buyWithPackageIndex(std::int32_t index);
  void buyWithProduct(const platform::services::Product& product);

  // Finishes the first queued transaction of this product that is purchased or restored; a
  // deferred or still purchasing one of the same product stays queued. Nothing when none matches.
  void finishTransaction(const std::string& productIdentifier);

  // PaymentTransactionObserver: failed and restored transactions are finished and reported as 1,
  // deferred ones as 3; then, if the batch held a purchase, one status 0 with the receipt.
  void paymentQueue(
      platform::services::Store& queue,
      const std::vector<std::shared_ptr<platform::services::PaymentTransaction>>& updated) override;

  // ProductsRequestDelegate: the answer replaces the kept products.
  void productsRequest(platform::services::ProductsRequest& request,
                       const platform::services::ProductsResponse& response) override;

 private:
  void report(std::int64_t status, const std::optional<std::string>& data = std::nullopt) const;
  static std::optional<std::string> receiptInBase64(const platform::services::Store& store);

  std::shared_ptr<platform::services::Store> store_;
  std::vector<platform::services::Product> listProducts_;
  Callback buyCompletion_;
};

}  // namespace orvek
