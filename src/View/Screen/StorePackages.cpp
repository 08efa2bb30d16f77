/*
 * Lists and buys the in-app payment packages by row. The count, each row and each purchase all ask
 * the IAP data singleton for the same payment type, so row r means the same package in every
 * caller.
 */
#include "View/Screen/StorePackages.h"

#include "Controller/APIHandler.h"
#include "Data/IAPData.h"
#include "platform/foundation/Value.h"

namespace orvek {

std::int64_t StorePackages::count() {
  return IAPData::getInstance()->getNumPaymentPackage(PaymentPackageData::kPaymentTypeIAP);
}

std::shared_ptr<const PaymentPackageData> StorePackages::at(std::int64_t row) {
  return IAPData::getInstance()->getPaymentPackage(PaymentPackageData::kPaymentTypeIAP, row);
}

void StorePackages::buy(std::int64_t row) {
  const auto package = at(row);
  if (!package) {
    return;
  }
  // Only the package ID is sent, under "productId", and the reply callback ignores both its
  // success flag and its reply.
  APIHandler::getInstance()->processRegisterIAP(
      platform::Dictionary{{"productId", package->packageID()}},
      [](bool /*success*/, const platform::Value& /*reply*/) {});
}

}  // namespace orvek
