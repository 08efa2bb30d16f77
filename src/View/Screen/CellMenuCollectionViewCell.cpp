/*
 * Keeps weak references to the column-title item's two storyboard constraints by name. A null
 * constraint is stored but reported as unbound, and other names go to the collection cell.
 */
#include "View/Screen/CellMenuCollectionViewCell.h"

#include "platform/ui/LayoutConstraint.h"

namespace orvek {

bool CellMenuCollectionViewCell::connectConstraint(
    std::string_view name, const std::shared_ptr<platform::ui::LayoutConstraint>& constraint) {
  if (name == "contraintCenter") {
    contraintCenter_ = constraint;
    return constraint != nullptr;
  }
  if (name == "widthTime") {
    widthTime_ = constraint;
    return constraint != nullptr;
  }
  return CollectionViewCell::connectConstraint(name, constraint);
}

}  // namespace orvek
