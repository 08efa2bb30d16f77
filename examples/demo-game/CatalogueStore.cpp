#include "examples/demo-game/CatalogueStore.h"

#include <utility>
#include <vector>

#include "Data/IAPData.h"
#include "Data/PaymentPackageData.h"

namespace orvek::demo {

std::shared_ptr<platform::services::ProductsRequest> CatalogueStore::productsRequest(
    std::set<std::string> productIdentifiers) {
  sellTheCatalogue();
  return SandboxStore::productsRequest(std::move(productIdentifiers));
}

void CatalogueStore::addPayment(const platform::services::Payment& payment) {
  sellTheCatalogue();
  SandboxStore::addPayment(payment);
}

void CatalogueStore::sellTheCatalogue() {
  const auto catalogue = IAPData::getInstance();
  constexpr std::int64_t kStore = PaymentPackageData::kPaymentTypeIAP;
  std::vector<platform::services::Product> products;
  for (std::int64_t i = 0; i < catalogue->getNumPaymentPackage(kStore); ++i) {
    const auto package = catalogue->getPaymentPackage(kStore, i);
    // A package without a product id is one the store could never look up.
    if (package && !package->packageID().empty()) {
      products.emplace_back(package->packageID(), package->exchangePrice() + " coins",
                            package->price());
    }
  }
  setProducts(std::move(products));
}

}  // namespace orvek::demo
