#include "platform/services/ProductsResponse.h"

namespace platform::services {

ProductsResponse ProductsResponse::fromCatalogue(const std::vector<Product>& catalogue,
                                                 const std::set<std::string>& requested) {
  std::vector<Product> found;
  std::set<std::string> missing = requested;
  for (const Product& product : catalogue) {
    // erase() also keeps a catalogue listing one identifier twice from answering it twice.
    if (missing.erase(product.productIdentifier()) > 0) {
      found.push_back(product);
    }
  }
  return ProductsResponse(std::move(found), std::move(missing));
}

}  // namespace platform::services
