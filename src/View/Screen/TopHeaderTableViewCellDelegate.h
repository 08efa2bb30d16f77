#pragma once

namespace orvek {

// The listener of the title bar: the screen whose table it heads. The bar decides nothing: what
// back and close mean is the screen's (both kit screens that use it close themselves on back).
class TopHeaderTableViewCellDelegate {
 public:
  virtual ~TopHeaderTableViewCellDelegate() = default;

  virtual void delegateBackButton() = 0;
  virtual void delegateCloseButton() = 0;
};

}  // namespace orvek
