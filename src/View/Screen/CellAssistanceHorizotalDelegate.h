#pragma once

#include <cstdint>
#include <memory>

#include "platform/foundation/Value.h"

namespace orvek {

// What the support screen's game form tells its screen. The dictionary is the form's own support
// form dictionary.
class CellAssistanceHorizotalDelegate {
 public:
  virtual ~CellAssistanceHorizotalDelegate() = default;
  virtual void sendBtnClicked(const std::shared_ptr<platform::Dictionary>& dict) = 0;
  // No form sends it; the screen still switches to the form of that index.
  virtual void buttonErrorGameHorizotal(std::int32_t index) = 0;
  // The purchase tab was tapped (index 1).
  virtual void buttonErrorGoldHorizotal(
      std::int32_t index, const std::shared_ptr<platform::Dictionary>& andDictionary) = 0;
  virtual void closeViewGame() = 0;
};

}  // namespace orvek
