#pragma once

#include <cstdint>
#include <string>

namespace orvek {

// One store package of the server configuration.
class PaymentPackageData {
 public:
  // The payment type of a store in-app purchase; its package id is the store's product id.
  static constexpr std::int64_t kPaymentTypeIAP = 4;

  const std::string& packageUrl() const;
  void setPackageUrl(std::string value);
  // "" when the server sent none (or null).
  const std::string& packageID() const;
  void setPackageID(std::string value);
  const std::string& price() const;
  void setPrice(std::string value);
  // The exchange value as decimal text, shown beside the price.
  const std::string& exchangePrice() const;
  void setExchangePrice(std::string value);
  std::int64_t paymentType() const;
  void setPaymentType(std::int64_t value);

 private:
  std::string packageUrl_;
  std::string packageID_;
  std::string price_;
  std::string exchangePrice_;
  std::int64_t paymentType_ = 0;
};

}  // namespace orvek
