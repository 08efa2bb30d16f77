/*
 * Fills one tab cell: the chosen-tab marker's visibility and the title. Its three outlets are
 * bound by name from a static table, and other names go to the base cell. The notify outlet is
 * bound but not touched by setDataForCellWithLabel.
 */
#include "View/Screen/TagsCollectionViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/OutletBinding.h"

namespace orvek {

void TagsCollectionViewCell::setDataForCellWithLabel(const std::string& label, bool hideMarker) {
  // Each outlet is checked on its own, so a missing marker does not stop the title from updating.
  if (auto marker = imageChoosen()) {
    marker->setHidden(hideMarker);
  }
  if (auto title = labelTags()) {
    title->setText(label);
  }
}

bool TagsCollectionViewCell::connectOutlet(std::string_view name,
                                           const std::shared_ptr<platform::ui::View>& view) {
  using Cell = TagsCollectionViewCell;
  using platform::ui::bindOutlet;
  static constexpr platform::ui::OutletEntry<Cell> kOutlets[] = {
      {"labelTags", &bindOutlet<&Cell::labelTags_>},
      {"imageChoosen", &bindOutlet<&Cell::imageChoosen_>},
      {"ImageNotify", &bindOutlet<&Cell::ImageNotify_>},
  };
  // connectFromTable answers only for names in the table; any other name falls through to
  // CollectionViewCell.
  if (const auto bound = platform::ui::connectFromTable(*this, name, view, kOutlets)) {
    return *bound;
  }
  return CollectionViewCell::connectOutlet(name, view);
}

}  // namespace orvek
