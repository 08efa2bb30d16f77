#pragma once

#include <cstdint>
#include <memory>

#include "Data/PaymentPackageData.h"

namespace orvek {

// The store's in-app purchase packages as the payment views list them: the catalogue's packages
// of the in-app payment type, in catalogue order. The panel's grid and the stand-alone package
// screen both read and buy through here, so the two lists always agree on what row r is.
class StorePackages {
 public:
  static std::int64_t count();
  // The package on row `row`; nullptr when the catalogue has none there (it may have changed
  // since the view counted its rows).
  static std::shared_ptr<const PaymentPackageData> at(std::int64_t row);
  // Starts the store purchase of the package on `row`. The views hear nothing back: the store's
  // progress and result go through the store adapter. A missing package does nothing.
  static void buy(std::int64_t row);
};

}  // namespace orvek
