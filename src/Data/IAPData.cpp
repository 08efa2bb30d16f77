/*
 * Holds the package catalogue twice: a flat list in arrival order and a per-type index filled in
 * the same step, so both hold the same shared packages. Lookups by type go through the index; the
 * product-id list walks the flat list.
 */
#include "Data/IAPData.h"

#include <algorithm>
#include <utility>

#include "Utility/SingleInstance.h"

namespace orvek {

std::shared_ptr<IAPData> IAPData::getInstance() {
  return SingleInstance<IAPData>::get();
}

void IAPData::clearData() {
  // Both are cleared together so the index never keeps a package the flat list dropped.
  packages_.clear();
  byType_.clear();
}

void IAPData::addPaymentPackage(PaymentPackageData package) {
  auto shared = std::make_shared<const PaymentPackageData>(std::move(package));
  byType_[shared->paymentType()].push_back(shared);
  packages_.push_back(std::move(shared));
}

const IAPData::Packages& IAPData::paymentPackages(std::int64_t paymentType) const {
  // A static empty list lets an unknown type return a reference without adding a key to the map.
  static const Packages kNone;
  const auto found = byType_.find(paymentType);
  return found == byType_.end() ? kNone : found->second;
}

std::shared_ptr<const PaymentPackageData> IAPData::getPaymentPackage(std::int64_t paymentType,
                                                                     std::int64_t index) const {
  // Never more than all packages, so the whole list's bound holds too; a negative index wraps to
  // a huge unsigned one and fails the same test.
  const Packages& ofType = paymentPackages(paymentType);
  // For example, index -1 becomes 2^64-1, past any size.
  if (static_cast<std::uint64_t>(index) >= ofType.size()) {
    return nullptr;
  }
  return ofType[static_cast<std::size_t>(index)];
}

std::int64_t IAPData::getNumPaymentPackage(std::int64_t paymentType) const {
  return static_cast<std::int64_t>(paymentPackages(paymentType).size());
}

std::vector<std::string> IAPData::getListIAPPackageID() const {
  std::vector<std::string> ids;
  for (const auto& package : packages_) {
    if (package->paymentType() == PaymentPackageData::kPaymentTypeIAP &&
        !package->packageID().empty()) {
      ids.push_back(package->packageID());
    }
  }
  return ids;
}

}  // namespace orvek
