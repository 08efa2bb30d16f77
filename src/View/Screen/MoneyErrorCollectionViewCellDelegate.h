#pragma once

#include <cstdint>
#include <memory>

#include "platform/foundation/Value.h"

namespace orvek {

// What the main panel's payment-problem form tells the panel. The dictionary is the form's own
// support form dictionary; the panel keeps copies.
class MoneyErrorCollectionViewCellDelegate {
 public:
  virtual ~MoneyErrorCollectionViewCellDelegate() = default;
  virtual void sendButtonClicked(const std::shared_ptr<platform::Dictionary>& dict) = 0;
  // The game segment was chosen (index 0).
  virtual void buttonErrorGameAssistance(
      std::int32_t index, const std::shared_ptr<platform::Dictionary>& andDictionary) = 0;
  // No form sends it; the panel still switches to the form of that index.
  virtual void buttonErrorGoldAssistance(std::int32_t index) = 0;
};

}  // namespace orvek
