#pragma once

#include <optional>
#include <string>

namespace orvek {

// What the main panel's messages tab reports to the panel: the body of the message the player
// picked in the title list, which the panel shows on a page of its own.
class NotificationCollectionViewCellDelegate {
 public:
  virtual ~NotificationCollectionViewCellDelegate() = default;
  virtual void returnHTMLNoti(const std::optional<std::string>& html) = 0;
};

}  // namespace orvek
