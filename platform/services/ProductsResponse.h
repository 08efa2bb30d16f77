#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/services/Product.h"

namespace platform::services {

// The store's answer to a products request.
class ProductsResponse {
 public:
  ProductsResponse() = default;
  ProductsResponse(std::vector<Product> products, std::set<std::string> invalidProductIdentifiers)
      : products_(std::move(products)),
        invalidProductIdentifiers_(std::move(invalidProductIdentifiers)) {}

  // The answer a store with `catalogue` gives: the requested products in catalogue order, and
  // the requested identifiers it does not sell.
  static ProductsResponse fromCatalogue(const std::vector<Product>& catalogue,
                                        const std::set<std::string>& requested);

  // The valid products, in the store's order.
  const std::vector<Product>& products() const { return products_; }
  const std::set<std::string>& invalidProductIdentifiers() const {
    return invalidProductIdentifiers_;
  }

 private:
  std::vector<Product> products_;
  std::set<std::string> invalidProductIdentifiers_;
};

}  // namespace platform::services
