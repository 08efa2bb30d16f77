#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Data/PaymentPackageData.h"

namespace orvek {

// The catalogue of store packages from the latest server configuration, in reply order
// (duplicates kept). Main thread only.
class IAPData {
 public:
  static std::shared_ptr<IAPData> getInstance();

  void clearData();
  void addPaymentPackage(PaymentPackageData package);

  // The index-th package (from 0) among those of `paymentType`; nullptr when there is none. An
  // index at or past the number of all packages, of every type, or a negative one, gives nullptr.
  std::shared_ptr<const PaymentPackageData> getPaymentPackage(std::int64_t paymentType,
                                                              std::int64_t index) const;
  std::int64_t getNumPaymentPackage(std::int64_t paymentType) const;
  // The packages of `paymentType`, in list order.
  const std::vector<std::shared_ptr<const PaymentPackageData>>& paymentPackages(
      std::int64_t paymentType) const;
  // The product ids of the in-app purchase packages, in list order, for the store's product
  // request. A package without an id is left out: the store cannot look it up.
  std::vector<std::string> getListIAPPackageID() const;

 private:
  using Packages = std::vector<std::shared_ptr<const PaymentPackageData>>;

  Packages packages_;
  // The same packages by payment type, made as they are added: the views ask for the r-th
  // package of a type once per row, and a catalogue may hold thousands.
  std::map<std::int64_t, Packages> byType_;
};

}  // namespace orvek
