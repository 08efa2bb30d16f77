#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/services/ProductsRequestDelegate.h"
#include "platform/services/ProductsResponse.h"

namespace platform::services {

// Asks the store which of a set of products it sells. Made by Store::productsRequest(). Once
// started, the request keeps itself alive until its answer is delivered, so a caller may let go
// of it; the delegate is not kept alive.
class ProductsRequest : public std::enable_shared_from_this<ProductsRequest> {
 public:
  // Works out the answer; the store that made the request supplies it.
  using Resolver = std::function<ProductsResponse(const std::set<std::string>& identifiers)>;

  ProductsRequest(std::set<std::string> productIdentifiers, Resolver resolver);

  const std::set<std::string>& productIdentifiers() const { return productIdentifiers_; }

  void setDelegate(std::weak_ptr<ProductsRequestDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  std::shared_ptr<ProductsRequestDelegate> delegate() const { return delegate_.lock(); }

  // Asks the store now and hands the answer to the delegate on the main queue. A request
  // answers once; a second start() does nothing.
  void start();
  // The delegate hears nothing from now on.
  void cancel() { cancelled_ = true; }

 private:
  std::set<std::string> productIdentifiers_;
  Resolver resolver_;
  std::weak_ptr<ProductsRequestDelegate> delegate_;
  bool started_ = false;
  bool cancelled_ = false;
};

}  // namespace platform::services
