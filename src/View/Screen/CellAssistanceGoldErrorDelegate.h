#pragma once

#include <cstdint>
#include <memory>

#include "platform/foundation/Value.h"

namespace orvek {

// What the support screen's purchase form tells its screen. The dictionary is the form's own
// support form dictionary.
class CellAssistanceGoldErrorDelegate {
 public:
  virtual ~CellAssistanceGoldErrorDelegate() = default;
  virtual void sendButtonClicked(const std::shared_ptr<platform::Dictionary>& dict) = 0;
  // The game tab was tapped (index 0).
  virtual void buttonErrorGameAssistance(
      std::int32_t index, const std::shared_ptr<platform::Dictionary>& andDictionary) = 0;
  // No form sends it; the screen still switches to the form of that index.
  virtual void buttonErrorGoldAssistance(std::int32_t index) = 0;
  virtual void closeViewGold() = 0;
};

}  // namespace orvek
