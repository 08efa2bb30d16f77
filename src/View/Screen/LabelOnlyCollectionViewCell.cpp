/*
 * Fills one title-list item. setDataForCell applies pending layout, then writes the title into the
 * label and hides it. connectOutlet binds "labelTitle" from a one-entry table and leaves other
 * names to the base cell.
 */
#include "View/Screen/LabelOnlyCollectionViewCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/OutletBinding.h"

namespace orvek {

void LabelOnlyCollectionViewCell::setDataForCell(const std::string& title) {
  layoutIfNeeded();
  if (auto label = labelTitle()) {
    label->setText(title);
    // The text is set even though the label is hidden, so the cell still holds its title.
    label->setHidden(true);
  }
}

bool LabelOnlyCollectionViewCell::connectOutlet(std::string_view name,
                                                const std::shared_ptr<platform::ui::View>& view) {
  using Cell = LabelOnlyCollectionViewCell;
  using platform::ui::bindOutlet;
  static constexpr platform::ui::OutletEntry<Cell> kOutlets[] = {
      {"labelTitle", &bindOutlet<&Cell::labelTitle_>},
  };
  // A name not in the table yields no value and falls through to the base cell.
  if (const auto bound = platform::ui::connectFromTable(*this, name, view, kOutlets)) {
    return *bound;
  }
  return CollectionViewCell::connectOutlet(name, view);
}

}  // namespace orvek
