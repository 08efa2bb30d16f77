/*
 * Keeps weak references to the full-screen column-title row's two storyboard constraints by name.
 * A null one reports unbound, and other names go to the table cell.
 */
#include "View/Screen/CellMenuHistoryTrade.h"

#include "platform/ui/LayoutConstraint.h"

namespace orvek {

bool CellMenuHistoryTrade::connectConstraint(
    std::string_view name, const std::shared_ptr<platform::ui::LayoutConstraint>& constraint) {
  if (name == "contraintCenter") {
    contraintCenter_ = constraint;
    return constraint != nullptr;
  }
  if (name == "widthTime") {
    widthTime_ = constraint;
    return constraint != nullptr;
  }
  return TableViewCell::connectConstraint(name, constraint);
}

}  // namespace orvek
