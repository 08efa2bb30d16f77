/*
 * Lets its pager_ member claim storyboard outlets, constraints and actions before TableViewCell
 * does.
 */
#include "View/Screen/CellButtonHistoryTrade.h"

namespace orvek {

bool CellButtonHistoryTrade::connectOutlet(std::string_view name,
                                           const std::shared_ptr<platform::ui::View>& view) {
  // The || stops at the first claim, so a name the pager binds never reaches the base class; only
  // names it refuses go on to TableViewCell.
  return pager_.connectOutlet(name, view) || TableViewCell::connectOutlet(name, view);
}

bool CellButtonHistoryTrade::connectConstraint(
    std::string_view name, const std::shared_ptr<platform::ui::LayoutConstraint>& constraint) {
  return pager_.connectConstraint(name, constraint) ||
         TableViewCell::connectConstraint(name, constraint);
}

platform::ui::OutletOwner::Action CellButtonHistoryTrade::actionNamed(std::string_view selector) {
  if (auto action = pager_.actionNamed(selector)) {
    return action;
  }
  return TableViewCell::actionNamed(selector);
}

}  // namespace orvek
