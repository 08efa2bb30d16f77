#include "platform/services/ProductsRequest.h"

#include "platform/foundation/RunLoop.h"

namespace platform::services {

ProductsRequest::ProductsRequest(std::set<std::string> productIdentifiers, Resolver resolver)
    : productIdentifiers_(std::move(productIdentifiers)), resolver_(std::move(resolver)) {}

void ProductsRequest::start() {
  if (started_) {
    return;
  }
  started_ = true;
  // The answer is worked out now, while the store that made the request is surely alive; only
  // its delivery waits for the main queue.
  ProductsResponse response = resolver_ ? resolver_(productIdentifiers_) : ProductsResponse();
  RunLoop::main().post([self = shared_from_this(), response = std::move(response)] {
    if (self->cancelled_) {
      return;
    }
    if (auto delegate = self->delegate_.lock()) {
      delegate->productsRequest(*self, response);
    }
  });
}

}  // namespace platform::services
