// APIHandler: the server configuration ("sdk_config").
#include <memory>
#include <utility>

#include "Controller/APIHandler.h"
#include "Data/IAPData.h"
#include "Data/PaymentPackageData.h"
#include "Data/SDKConfig.h"
#include "MenuModel.h"
#include "Orvek.h"
#include "Utility/EventNames.h"

namespace orvek {

namespace {

// The objects of a reply list; a missing or non-list value is an empty list, and items that are
// not objects are skipped.
std::vector<const platform::Value*> objectsOf(const platform::Value& list) {
  std::vector<const platform::Value*> objects;
  if (const platform::List* items = list.list()) {
    for (const platform::Value& item : *items) {
      if (item.isDictionary()) {
        objects.push_back(&item);
      }
    }
  }
  return objects;
}

}  // namespace

void APIHandler::processSDKConfigCallBack(const platform::Value& /*params*/,
                                          Completion completion) {
  APIObject request = makeRequest("sdk_config");
  request.addParam("appId", appId_);
  sign(request);
  send(request, [completion = std::move(completion)](APIHandler& self,
                                                     const std::optional<platform::Value>& reply) {
    const platform::Value* object = replyObject(reply);
    if (!object || replyStatus(*object) != 1) {
      return;
    }
    self.applySDKConfig(*object, true);
    if (completion) {
      completion(true, platform::Value());
    }
  });
}

void APIHandler::processSDKConfig(const platform::Notification& /*notification*/) {
  APIObject request = makeRequest("sdk_config");
  request.addParam("appId", appId_);
  sign(request);
  send(request, [](APIHandler& self, const std::optional<platform::Value>& reply) {
    const platform::Value* object = replyObject(reply);
    if (object && replyStatus(*object) == 1) {
      self.applySDKConfig(*object, false);
    }
  });
}

// The two forms of the command apply the reply in different orders, and only the one the kit
// uses fills the package catalogue and the currency picture; both orders are kept because the
// screens and the launcher react to the events in between.
void APIHandler::applySDKConfig(const platform::Value& r, bool withCatalogue) {
  const auto config = SDKConfig::getInstance();
  // Each reply brings a new tab list; a list a screen obtained earlier keeps its content.
  const auto setMenu = [&] {
    auto menu = std::make_shared<SDKConfig::MenuList>();
    for (const platform::Value* item : objectsOf(r["menu"])) {
      MenuModel model;
      model.setModelName(textOf((*item)["title"]));
      model.setModelType(textOf((*item)["type"]));
      menu->push_back(std::move(model));
    }
    config->setArrMenu(std::move(menu));
  };
  const auto setStrings = [&] {
    config->setUrlTerms(textOf(r["guideline"]));
    config->setIsHiddenTradeButton(r["enableBtnTrans"].boolValue());
    config->setAppFlyerDevKey(textOf(r["appflyerDevKey"]));
    config->setACTId(textOf(r["actId"]));
    config->setClientSecretFacebook(textOf(r["fb_secret"]));
    config->setClientIdFacebook(textOf(r["fb_id"]));
    config->setLinkRedirect(textOf(r["fb_redirect_uri"]));
    config->setACTLabel(textOf(r["actLabel"]));
    config->setACTValue(textOf(r["actValue"]));
    config->setGAId(textOf(r["gaId"]));
    config->setAppstoreId(textOf(r["appstoreId"]));
    config->setHelpIconGray(textOf(r["helpIconGrayURL"]));
    config->setHelpIconYellowURL(textOf(r["helpIconYellowURL"]));
  };

  if (withCatalogue) {
    setMenu();
    const auto catalogue = IAPData::getInstance();
    catalogue->clearData();
    for (const platform::Value* item : objectsOf(r["inAppConf"])) {
      PaymentPackageData package;
      package.setPrice(textOf((*item)["amountString"]));
      package.setPackageUrl(textOf((*item)["icon"]));
      package.setExchangePrice(std::to_string((*item)["value"].intValue()));
      package.setPackageID(textOf((*item)["productId"]));
      package.setPaymentType((*item)["typePay"].integerValue());
      catalogue->addPaymentPackage(std::move(package));
    }
    // The launcher asks the store for the products as soon as the catalogue is in place.
    platform::NotificationCenter::defaultCenter().post(Response_PaymentConfig_Success);
    config->setUrlIcon(textOf(r["icon_url"]));
    config->setIsSetup(true);
    config->setIsTest(r["isTest"].boolValue());
    config->setCurrentUrl(textOf(r["currency_url"]));
    setStrings();
    config->setAppName(textOf(r["fb_display_name"]));
  } else {
    config->setIsSetup(true);
    config->setIsTest(r["isTest"].boolValue());
    setStrings();
    setMenu();
    config->setAppName(textOf(r["fb_display_name"]));
    config->setUrlIcon(textOf(r["icon_url"]));
  }

  const auto facade = Orvek::getInstance();
  facade->setGoogleAnalyticsID(config->GAId());
  facade->setAppsFlyerDevKey(config->appFlyerDevKey(), config->AppstoreId());
  facade->setACTConversionID(config->ACTId(), config->ACTLabel(), config->ACTValue());
  // The switch holds "enableBtnTrans" as it came: NO (or missing) hides the trade entries.
  if (!config->isHiddenTradeButton()) {
    platform::NotificationCenter::defaultCenter().post(Event_HideTradeButton);
  }
}

}  // namespace orvek
