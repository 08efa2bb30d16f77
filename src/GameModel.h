#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace orvek {

// The purchase target the game names through the facade: which character, on which server,
// buys with which payment. The facade keeps the latest one; the payment commands read it.
class GameModel {
 public:
  static std::shared_ptr<GameModel> createModelWithCharId(std::string charId, std::string server,
                                                          std::string payment);

  // {"character", "payment", "server"} of the model, each "" when unset; nil without a model.
  static platform::Value convertToDictionary(const std::shared_ptr<const GameModel>& model);

  const std::string& modelCharacterId() const;
  void setModelCharacterId(std::string value);
  const std::string& modelServerId() const;
  void setModelServerId(std::string value);
  const std::string& modelPaymentId() const;
  void setModelPaymentId(std::string value);

 private:
  std::string modelCharacterId_;
  std::string modelServerId_;
  std::string modelPaymentId_;
};

}  // namespace orvek
