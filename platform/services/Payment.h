#pragma once

#include <string>

#include "platform/services/Product.h"

namespace platform::services {

// A request to buy one unit of a product.
class Payment {
 public:
  explicit Payment(std::string productIdentifier)
      : productIdentifier_(std::move(productIdentifier)) {}
  static Payment withProduct(const Product& product) {
    return Payment(product.productIdentifier());
  }

  const std::string& productIdentifier() const { return productIdentifier_; }

  bool operator==(const Payment&) const = default;

 private:
  std::string productIdentifier_;
};

}  // namespace platform::services
