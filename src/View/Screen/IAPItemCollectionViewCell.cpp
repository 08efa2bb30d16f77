/*
 * Fills one store-grid cell. setPicture hands the bound image view and the placeholder to the
 * shared image loader. connectOutlet binds the storyboard's "cellImage" view and passes every
 * other name to the base cell.
 */
#include "View/Screen/IAPItemCollectionViewCell.h"

#include "platform/packs/ImageLoader.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/OutletBinding.h"

namespace orvek {

void IAPItemCollectionViewCell::setPicture(const std::string& url) {
  // If the outlet was never bound, or its view is already freed, lock() yields null and no picture
  // is requested.
  if (auto image = cellImage()) {
    platform::ui::ImageLoader::shared().setImage(image, url,
                                                 platform::ui::Image::named(kPlaceholderImage));
  }
}

bool IAPItemCollectionViewCell::connectOutlet(std::string_view name,
                                              const std::shared_ptr<platform::ui::View>& view) {
  if (name == "cellImage") {
    return platform::ui::assignOutlet(cellImage_, view);
  }
  return CollectionViewCell::connectOutlet(name, view);
}

}  // namespace orvek
