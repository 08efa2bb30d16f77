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
  std::vector<platform::services::Product> products;
  // One pass over the catalogue's own list of store packages: asking for the i-th package of each
  // row again would go through the catalogue once per row.
  for (const auto& package : catalogue->paymentPackages(PaymentPackageData::kPaymentTypeIAP)) {
    // A package without a product id is one the store could never look up.
    if (!package->packageID().empty()) {
      products.emplace_back(package->packageID(), package->exchangePrice() + " coins",
                            package->price());
    }
  }
  setProducts(std::move(products));
}

}  // namespace orvek::demo
