#pragma once

#include <string>

namespace orvek {

// The listener of the current-password popup: the screen that sends the profile update.
class VCConfirmPassDelegate {
 public:
  virtual ~VCConfirmPassDelegate() = default;

  // The current password as the player typed it.
  virtual void callUpdateWithConfirmPass(const std::string& confirmPass) = 0;
};

}  // namespace orvek
