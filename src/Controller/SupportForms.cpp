#include "Controller/SupportForms.h"

#include "Controller/APIHandler.h"
#include "Controller/ReplyMessage.h"
#include "Utility/XUtility.h"

namespace orvek {

SupportForms::SupportForms(Keeping keeping, const Dictionary& start)
    : keeping_(keeping),
      game_(start ? start : std::make_shared<platform::Dictionary>()),
      purchase_(start ? start : std::make_shared<platform::Dictionary>()) {}

SupportForms::Dictionary SupportForms::keep(const Dictionary& dict) const {
  if (keeping_ == Keeping::TheFormsOwn && dict) {
    return dict;
  }
  // A copy, so later edits in the form do not reach it.
  return std::make_shared<platform::Dictionary>(dict ? *dict : platform::Dictionary());
}

void SupportForms::sendGame(const Dictionary& dict) {
  game_ = keep(dict);
  send(game_);
}

void SupportForms::sendPurchase(const Dictionary& dict) {
  purchase_ = keep(dict);
  send(purchase_);
}

void SupportForms::leaveGameForm(std::int32_t index, const Dictionary& dict) {
  game_ = keep(dict);
  shown_ = index;
}

void SupportForms::leavePurchaseForm(std::int32_t index, const Dictionary& dict) {
  purchase_ = keep(dict);
  shown_ = index;
}

void SupportForms::send(const Dictionary& form) {
  APIHandler::getInstance()->processAssistance(
      platform::Value(*form), [](bool /*replied*/, const platform::Value& reply) {
        // Whatever the status: the server's text tells the player how it went.
        XUtility::getInstance()->showAlertBoxInView(nullptr, ReplyMessage::of(reply));
      });
}

}  // namespace orvek
