/*
 * Plain storage for one package: each setter replaces its field by move and each getter returns a
 * reference that a later setter call changes. The payment type stays 0 until set.
 */
#include "Data/PaymentPackageData.h"

#include <utility>

namespace orvek {

const std::string& PaymentPackageData::packageUrl() const {
  return packageUrl_;
}
void PaymentPackageData::setPackageUrl(std::string value) {
  packageUrl_ = std::move(value);
}
const std::string& PaymentPackageData::packageID() const {
  return packageID_;
}
void PaymentPackageData::setPackageID(std::string value) {
  packageID_ = std::move(value);
}
const std::string& PaymentPackageData::price() const {
  return price_;
}
void PaymentPackageData::setPrice(std::string value) {
  price_ = std::move(value);
}
const std::string& PaymentPackageData::exchangePrice() const {
  return exchangePrice_;
}
void PaymentPackageData::setExchangePrice(std::string value) {
  exchangePrice_ = std::move(value);
}
// IAPData compares this against kPaymentTypeIAP (4) to pick store products.
std::int64_t PaymentPackageData::paymentType() const {
  return paymentType_;
}
void PaymentPackageData::setPaymentType(std::int64_t value) {
  paymentType_ = value;
}

}  // namespace orvek
