/*
 * Implements LayoutConstraint's constant and active setters, which ask the owning view to lay out
 * again, and its one-line dump.
 */
#include "platform/ui/LayoutConstraint.h"

#include <sstream>

#include "platform/ui/View.h"

namespace platform::ui {

void LayoutConstraint::setConstant(double constant) {
  // Equal values return early, so repeated sets ask for no layout.
  if (constant_ == constant) {
    return;
  }
  constant_ = constant;
  relayoutOwner();
}

void LayoutConstraint::setActive(bool active) {
  if (active_ == active) {
    return;
  }
  active_ = active;
  relayoutOwner();
}

void LayoutConstraint::relayoutOwner() {
  // The owner is held weakly: before View::addConstraint sets it, or after it is gone, nothing
  // happens.
  if (auto owner = owningView_.lock()) {
    owner->setNeedsLayout();
  }
}

std::string LayoutConstraint::describe() const {
  std::ostringstream out;
  out << "LayoutConstraint";
  if (!name_.empty()) {
    out << ' ' << name_;
  }
  if (!firstAttribute_.empty()) {
    out << ' ' << firstAttribute_;
  }
  out << " constant=" << constant_;
  // The multiplier shows only when it is not 1, as in "LayoutConstraint width constant=8".
  if (multiplier_ != 1) {
    out << " multiplier=" << multiplier_;
  }
  if (!active_) {
    out << " inactive";
  }
  return out.str();
}

}  // namespace platform::ui
