#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Data/IAPData.h"
#include "Data/PaymentPackageData.h"
#include "Utility/IAPUtility.h"
#include "platform/services/FakeStore.h"
#include "platform/services/Product.h"
#include "screens/panel/PanelFixture.h"

namespace orvek::testing {

// A package as the server configuration lists it.
struct Package {
  std::string id;
  std::string url;
  std::string price;
  std::string exchange;
  std::int64_t type = PaymentPackageData::kPaymentTypeIAP;
};

// Two store packages and a card package, as a catalogue lists them.
inline const Package kGold{"vn.kestova.gold1", "https://cdn.example.vn/gold1.png", "22.000 đ",
                           "100"};
inline const Package kCard{"card-50", "https://cdn.example.vn/card.png", "50.000 đ", "250", 1};
inline const Package kGems{"vn.kestova.gems", "https://cdn.example.vn/gems.png", "45.000 đ", "210"};

// The panel's fixture with the package catalogue and the store's products under the test's
// control.
class StoreFixture : public PanelFixture {
 protected:
  static void setCatalogue(const std::vector<Package>& packages) {
    const auto catalogue = IAPData::getInstance();
    catalogue->clearData();
    for (const Package& package : packages) {
      PaymentPackageData data;
      data.setPackageID(package.id);
      data.setPackageUrl(package.url);
      data.setPrice(package.price);
      data.setExchangePrice(package.exchange);
      data.setPaymentType(package.type);
      catalogue->addPaymentPackage(std::move(data));
    }
  }

  // The store knows these products, and the kit has asked it for them, as after a login.
  void loadProducts(const std::vector<std::string>& ids) {
    std::vector<platform::services::Product> products;
    for (const std::string& id : ids) {
      products.emplace_back(id, "Gói " + id, "$0.99");
    }
    store_->setProducts(products);
    IAPUtility::getInstance()->setupWithListPackages(ids);
    driver_->runUntilIdle();
  }

  // Answers every waiting load of `url`: a view may have asked more than once, as each fill of a
  // reused item asks again.
  void answerPictures(const std::string& url, bool loads) {
    while (loads ? images_->succeed(url) : images_->fail(url)) {
    }
    driver_->runUntilIdle();
  }

  std::vector<std::string> boughtProducts() const {
    std::vector<std::string> ids;
    for (const auto& payment : store_->addedPayments()) {
      ids.push_back(payment.productIdentifier());
    }
    return ids;
  }
};

}  // namespace orvek::testing
