/*
 * Binds the panel pager item's storyboard names to the embedded TradePager first; the collection
 * cell receives an outlet, constraint or action name only when the pager does not claim it.
 */
#include "View/Screen/CellButtonTransactionCollectionViewCell.h"

namespace orvek {

bool CellButtonTransactionCollectionViewCell::connectOutlet(
    std::string_view name, const std::shared_ptr<platform::ui::View>& view) {
  return pager_.connectOutlet(name, view) || CollectionViewCell::connectOutlet(name, view);
}

bool CellButtonTransactionCollectionViewCell::connectConstraint(
    std::string_view name, const std::shared_ptr<platform::ui::LayoutConstraint>& constraint) {
  return pager_.connectConstraint(name, constraint) ||
         CollectionViewCell::connectConstraint(name, constraint);
}

platform::ui::OutletOwner::Action CellButtonTransactionCollectionViewCell::actionNamed(
    std::string_view selector) {
  // An empty action means the pager knows no such selector, so the base cell gets its turn.
  if (auto action = pager_.actionNamed(selector)) {
    return action;
  }
  return CollectionViewCell::actionNamed(selector);
}

}  // namespace orvek
