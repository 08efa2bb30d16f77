#pragma once

#include <cstdint>
#include <memory>

#include "platform/foundation/Value.h"

namespace orvek {

// What the main panel's game-problem form tells the panel. The dictionary is the form's own
// support form dictionary; the panel keeps copies.
class GameErrorCollectionViewCellDelegate {
 public:
  virtual ~GameErrorCollectionViewCellDelegate() = default;
  virtual void sendBtnClicked(const std::shared_ptr<platform::Dictionary>& dict) = 0;
  // No form sends it; the panel still switches to the form of that index.
  virtual void buttonErrorGameHorizotal(std::int32_t index) = 0;
  // The purchase segment was chosen (index 1).
  virtual void buttonErrorGoldHorizotal(
      std::int32_t index, const std::shared_ptr<platform::Dictionary>& andDictionary) = 0;
};

}  // namespace orvek
