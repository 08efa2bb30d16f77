// APIHandler: store receipts, coin payments and the payment log.
#include <utility>

#include "Controller/APIHandler.h"
#include "Data/UserData.h"
#include "Orvek.h"
#include "Utility/EventNames.h"
#include "Utility/IAPUtility.h"
#include "Utility/StringHelper.h"
#include "Utility/XUtility.h"

namespace orvek {

namespace {

struct PurchaseTarget {
  std::string character;
  std::string server;
  std::string payment;
};

// The target the game named through the facade; "" for each id while it has named none.
PurchaseTarget purchaseTarget() {
  const platform::Value model = Orvek::getInstance()->getGameModel();
  return {StringHelper::setDefaultIfNull(model["character"]),
          StringHelper::setDefaultIfNull(model["server"]),
          StringHelper::setDefaultIfNull(model["payment"])};
}

}  // namespace

void APIHandler::takeCoinIfPresent(const platform::Value& reply) {
  const platform::Value& coin = reply["coin"];
  if (!coin.isAbsent()) {
    UserData::getInstance()->setExtraCoin(coin.intValue());
  }
}

void APIHandler::processPaymentIAP(const platform::Notification& notification) {
  if (!notification.userInfo.isDictionary()) {
    return;
  }
  const PurchaseTarget target = purchaseTarget();
  const std::string gameOrder = Orvek::getInstance()->getPaymentExtraData().value_or("");
  APIObject request = makeRequest("payment_4");
  request.addParam("version", XUtility::getInstance()->getAppVersion().value_or(""));
  request.addParam("accessToken", accessToken_);
  request.addParam("char_id", target.character);
  request.addParam("server_id", target.server);
  request.addParam("payment_id", target.payment);
  // The server verifies the signature over the escaped receipt, so it is escaped here, once,
  // and goes into the body as it is. For Base64 text the form encoding escapes exactly "/", "+"
  // and "="; anything else a receipt should never hold is escaped too rather than sent raw.
  request.addFormEncodedParam(
      "receiptData", StringHelper::urlEncode(textOf(notification.userInfo["receiptData"])));
  request.addParam("callbackUrl", std::string());
  request.addParam("gameOrder", gameOrder);
  request.addParam("appId", appId_);
  sign(request);
  send(request, [](APIHandler& self, const std::optional<platform::Value>& reply) {
    self.handlePaymentIAP(reply);
  });
}

void APIHandler::handlePaymentIAP(const std::optional<platform::Value>& reply) {
  auto& bus = platform::NotificationCenter::defaultCenter();
  bus.post(Event_HideLoadingView);
  const platform::Value* object = replyObject(reply);
  if (!object) {
    return;
  }
  dispatchMessage(*object);
  // The server accepts a receipt by answering with a message, whatever its status; only then
  // are the store's transactions finished.
  const std::string* msg = (*object)["msg"].string();
  if (msg && !msg->empty()) {
    takeCoinIfPresent(*object);
    bus.post(Request_FinishTransactionIAP, platform::Dictionary{{"data", *object}});
  }
}

void APIHandler::processPaymentCoin(const platform::Value& /*params*/, Completion completion) {
  const PurchaseTarget target = purchaseTarget();
  APIObject request = makeRequest("payment_coin");
  request.addParam("accessToken", accessToken_);
  request.addParam("char_id", target.character);
  request.addParam("server_id", target.server);
  request.addParam("payment_id", target.payment);
  request.addParam("appId", appId_);
  send(request, [completion = std::move(completion)](APIHandler& /*self*/,
                                                     const std::optional<platform::Value>& reply) {
    platform::NotificationCenter::defaultCenter().post(Event_HideLoadingView);
    const platform::Value* object = replyObject(reply);
    if (!object) {
      if (completion) {
        completion(false, platform::Value());
      }
      return;
    }
    if (completion) {
      completion(true, *object);
    }
    takeCoinIfPresent(*object);
  });
}

void APIHandler::processPaymentLog(const platform::Notification& /*notification*/) {
  APIObject request = makeRequest("payment_log");
  request.addParam("accessToken", accessToken_);
  request.addParam("appId", appId_);
  sign(request);
  send(request, [](APIHandler&, const std::optional<platform::Value>&) {});
}

void APIHandler::processRegisterIAP(const platform::Value& payload, Completion /*completion*/) {
  IAPUtility::getInstance()->buyWithPackageName(textOf(payload["productId"]));
}

void APIHandler::processCaptcha(const platform::Notification& /*notification*/) {}

void APIHandler::processPaymentConfig(const platform::Notification& /*notification*/) {}

}  // namespace orvek
