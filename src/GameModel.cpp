/*
 * Builds and serializes the purchase target: createModelWithCharId fills a fresh GameModel through
 * its setters, and convertToDictionary turns one into the dictionary the facade hands to the game.
 */
#include "GameModel.h"

#include <utility>

#include "Utility/GoogleAnalytics/DictionaryHelper.h"

namespace orvek {

// Parameters come in the order character, server, payment; Orvek::setPaymentInfo takes the server
// id first and reorders them when calling this.
std::shared_ptr<GameModel> GameModel::createModelWithCharId(std::string charId, std::string server,
                                                            std::string payment) {
  auto model = std::make_shared<GameModel>();
  model->setModelCharacterId(std::move(charId));
  model->setModelServerId(std::move(server));
  model->setModelPaymentId(std::move(payment));
  return model;
}

platform::Value GameModel::convertToDictionary(const std::shared_ptr<const GameModel>& model) {
  if (!model) {
    // A null model gives a default Value, not a dictionary of empty strings.
    return {};
  }
  platform::Dictionary dict;
  DictionaryHelper::setCustomObject(dict, model->modelCharacterId(), "character");
  DictionaryHelper::setCustomObject(dict, model->modelPaymentId(), "payment");
  DictionaryHelper::setCustomObject(dict, model->modelServerId(), "server");
  return dict;
}

const std::string& GameModel::modelCharacterId() const {
  return modelCharacterId_;
}
void GameModel::setModelCharacterId(std::string value) {
  modelCharacterId_ = std::move(value);
}
const std::string& GameModel::modelServerId() const {
  return modelServerId_;
}
void GameModel::setModelServerId(std::string value) {
  modelServerId_ = std::move(value);
}
const std::string& GameModel::modelPaymentId() const {
  return modelPaymentId_;
}
void GameModel::setModelPaymentId(std::string value) {
  modelPaymentId_ = std::move(value);
}

}  // namespace orvek
