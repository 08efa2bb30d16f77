#pragma once

namespace platform::services {

class ProductsRequest;
class ProductsResponse;

// Hears the answer of a products request, on the main queue.
class ProductsRequestDelegate {
 public:
  virtual ~ProductsRequestDelegate() = default;

  virtual void productsRequest(ProductsRequest& request, const ProductsResponse& response) = 0;
};

}  // namespace platform::services
