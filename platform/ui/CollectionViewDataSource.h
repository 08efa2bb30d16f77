#pragma once

#include <memory>

#include "platform/ui/IndexPath.h"

namespace platform::ui {

class CollectionView;
class CollectionViewCell;

// What a collection shows. Every call names the collection, so one object can feed several (a
// panel feeding its tab strip and its content area). The collection asks for cells only inside
// the counts this source last reported (until the next reload).
class CollectionViewDataSource {
 public:
  virtual ~CollectionViewDataSource() = default;

  virtual int numberOfSections(CollectionView& /*collectionView*/) { return 1; }
  virtual int numberOfItems(CollectionView& collectionView, int section) = 0;
  // Usually a dequeued cell, filled for the item. Nothing leaves the item empty (and is logged).
  virtual std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& collectionView,
                                                          const IndexPath& indexPath) = 0;
};

}  // namespace platform::ui
