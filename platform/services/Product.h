#pragma once

#include <string>

namespace platform::services {

// A product the store sells, as a products request returns it.
class Product {
 public:
  Product(std::string productIdentifier, std::string localizedTitle, std::string priceText)
      : productIdentifier_(std::move(productIdentifier)),
        localizedTitle_(std::move(localizedTitle)),
        priceText_(std::move(priceText)) {}

  const std::string& productIdentifier() const { return productIdentifier_; }
  const std::string& localizedTitle() const { return localizedTitle_; }
  // The price as the store shows it to the player, currency included ("$0.99").
  const std::string& priceText() const { return priceText_; }

  bool operator==(const Product&) const = default;

 private:
  std::string productIdentifier_;
  std::string localizedTitle_;
  std::string priceText_;
};

}  // namespace platform::services
