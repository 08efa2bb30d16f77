#pragma once

#include <string>

namespace orvek {

// Hears the current password that the player typed into the popup.
class PopUpPasswordViewControllerDelegate {
 public:
  virtual ~PopUpPasswordViewControllerDelegate() = default;
  virtual void sendBackConfirmPass(const std::string& password) = 0;
};

}  // namespace orvek
