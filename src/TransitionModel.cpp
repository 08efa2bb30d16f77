/*
 * Builds display rows of the trade history from server records. createModelFromDictionary reads
 * each field as text through StringHelper and stores it by setter, then formats the amount with a
 * currency sign chosen from the stored type. The accessors only hand back or replace the stored
 * strings.
 */
#include "TransitionModel.h"

#include <utility>

#include "Utility/StringHelper.h"

namespace orvek {

namespace {

// Card top-ups are counted in dong, every other kind of trade in dollars. A record without an
// amount shows an empty cell rather than a lone currency sign.
std::string formatAmount(const platform::Value& amount, const std::string& type) {
  if (amount.isAbsent()) {
    return {};
  }
  const std::string text = StringHelper::setDefaultIfNull(amount);
  // The dong sign goes after the number and the dollar sign before it, so text "120" becomes
  // "120đ" for type "CARD" and "$120" for type "BANK".
  return type == "CARD" ? text + "đ" : "$" + text;
}

}  // namespace

TransitionModel TransitionModel::createModelFromDictionary(const platform::Value& dict) {
  TransitionModel model;
  model.setTransitionId(StringHelper::setDefaultIfNull(dict["transid"]));
  model.setTimeTransition(StringHelper::setDefaultIfNull(dict["time"]));
  model.setTypeTransition(StringHelper::setDefaultIfNull(dict["type"]));
  model.setUrlIcon(StringHelper::setDefaultIfNull(dict["gameIcon"]));
  // This must follow setTypeTransition, because formatAmount reads the stored type. Run earlier,
  // it would compare an empty type against "CARD" and give every amount the dollar sign.
  model.setAmount(formatAmount(dict["amount"], model.typeTransition()));
  return model;
}

const std::string& TransitionModel::transitionId() const {
  return transitionId_;
}
void TransitionModel::setTransitionId(std::string value) {
  transitionId_ = std::move(value);
}
const std::string& TransitionModel::timeTransition() const {
  return timeTransition_;
}
void TransitionModel::setTimeTransition(std::string value) {
  timeTransition_ = std::move(value);
}
const std::string& TransitionModel::typeTransition() const {
  return typeTransition_;
}
void TransitionModel::setTypeTransition(std::string value) {
  typeTransition_ = std::move(value);
}
const std::string& TransitionModel::amount() const {
  return amount_;
}
void TransitionModel::setAmount(std::string value) {
  amount_ = std::move(value);
}
const std::string& TransitionModel::urlIcon() const {
  return urlIcon_;
}
void TransitionModel::setUrlIcon(std::string value) {
  urlIcon_ = std::move(value);
}

}  // namespace orvek
