#include "Data/IAPData.h"

#include <algorithm>
#include <utility>

#include "Utility/SingleInstance.h"

namespace orvek {

std::shared_ptr<IAPData> IAPData::getInstance() {
  return SingleInstance<IAPData>::get();
}

void IAPData::clearData() {
  packages_.clear();
}

void IAPData::addPaymentPackage(PaymentPackageData package) {
  packages_.push_back(std::make_shared<const PaymentPackageData>(std::move(package)));
}

std::shared_ptr<const PaymentPackageData> IAPData::getPaymentPackage(std::int64_t paymentType,
                                                                     std::int64_t index) const {
  // Bounded by the whole list, not by the packages of this type; a negative index wraps to a
  // huge unsigned one and fails the same test.
  if (static_cast<std::uint64_t>(index) >= packages_.size()) {
    return nullptr;
  }
  std::int64_t position = 0;
  for (const auto& package : packages_) {
    if (package->paymentType() != paymentType) {
      continue;
    }
    if (position == index) {
      return package;
    }
    ++position;
  }
  return nullptr;
}

std::int64_t IAPData::getNumPaymentPackage(std::int64_t paymentType) const {
  return std::count_if(packages_.begin(), packages_.end(), [paymentType](const auto& package) {
    return package->paymentType() == paymentType;
  });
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
