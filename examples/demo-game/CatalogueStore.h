#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/services/SandboxStore.h"

namespace orvek::demo {

// The store of the demo's device: a sandbox that sells what the account server's configuration
// lists. Whichever server the game talks to, its catalogue reaches the kit after each login;
// the sandbox takes its products from there each time the kit asks the store, so the store step
// works against a server whose packages the demo has never heard of. Nothing is charged.
// Make it with std::make_shared, like any sandbox store.
class CatalogueStore : public platform::services::SandboxStore {
 public:
  using SandboxStore::SandboxStore;

  std::shared_ptr<platform::services::ProductsRequest> productsRequest(
      std::set<std::string> productIdentifiers) override;
  void addPayment(const platform::services::Payment& payment) override;

 private:
  // Puts the store packages of the kit's catalogue on sale, in catalogue order.
  void sellTheCatalogue();
};

}  // namespace orvek::demo
