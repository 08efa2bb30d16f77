#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvek {

// What the main panel's account summary reports to the panel. The summary asks the server for
// the phone code and sends the typed code itself; the panel decides what the replies change.
class InfoCollectionViewCellDelegate {
 public:
  virtual ~InfoCollectionViewCellDelegate() = default;
  virtual void buttonSignOutDelegate() = 0;
  virtual void buttonEditInfoDelegate() = 0;
  // The reply to the code request: its "msg", nothing when there was none (or no reply).
  virtual void buttonActivePhoneDelegate(const std::optional<std::string>& message) = 0;
  virtual void buttonActiveMailDelegate() = 0;
  // The reply to the code confirmation: its "msg" and its "status" (0 without a reply).
  virtual void buttonConfirmPhoneDelegate(const std::optional<std::string>& message,
                                          std::int32_t andStatus) = 0;
};

}  // namespace orvek
