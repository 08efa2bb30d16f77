#pragma once

#include <memory>

#include "platform/ui/IndexPath.h"

namespace platform::ui {

class CollectionView;
class CollectionViewCell;

// Selection and display of a collection's items. Every call names the collection; every method
// has the platform's default.
class CollectionViewDelegate {
 public:
  virtual ~CollectionViewDelegate() = default;

  // Asked before a person's tap selects an item; false leaves the selection as it was.
  virtual bool shouldSelectItem(CollectionView& /*collectionView*/,
                                const IndexPath& /*indexPath*/) {
    return true;
  }
  // A person picked or unpicked an item (not called for selectItem / deselectItem in code).
  virtual void didSelectItem(CollectionView& /*collectionView*/, const IndexPath& /*indexPath*/) {}
  virtual void didDeselectItem(CollectionView& /*collectionView*/, const IndexPath& /*indexPath*/) {
  }
  // The cell is in place, in the collection, with its frame and selection state.
  virtual void willDisplay(CollectionView& /*collectionView*/,
                           const std::shared_ptr<CollectionViewCell>& /*cell*/,
                           const IndexPath& /*indexPath*/) {}
};

}  // namespace platform::ui
