#pragma once

#include <optional>

#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"

namespace platform::ui {

class CollectionViewFlowLayout;

// A collection delegate that also sizes the flow layout's items, per item and per section. The
// layout asks at each layout pass, so answers computed from current frames follow the screen's
// size. Every call names the collection and its layout; an answer left out (nothing) is the
// layout's own property.
class CollectionViewDelegateFlowLayout : public CollectionViewDelegate {
 public:
  virtual std::optional<Size> sizeForItem(CollectionView& /*collectionView*/,
                                          CollectionViewFlowLayout& /*layout*/,
                                          const IndexPath& /*indexPath*/) {
    return std::nullopt;
  }
  virtual std::optional<EdgeInsets> insetForSection(CollectionView& /*collectionView*/,
                                                    CollectionViewFlowLayout& /*layout*/,
                                                    int /*section*/) {
    return std::nullopt;
  }
  // Between lines: rows when scrolling vertically, columns when scrolling horizontally.
  virtual std::optional<double> minimumLineSpacing(CollectionView& /*collectionView*/,
                                                   CollectionViewFlowLayout& /*layout*/,
                                                   int /*section*/) {
    return std::nullopt;
  }
  // Between items of one line.
  virtual std::optional<double> minimumInteritemSpacing(CollectionView& /*collectionView*/,
                                                        CollectionViewFlowLayout& /*layout*/,
                                                        int /*section*/) {
    return std::nullopt;
  }
  virtual std::optional<Size> referenceSizeForHeader(CollectionView& /*collectionView*/,
                                                     CollectionViewFlowLayout& /*layout*/,
                                                     int /*section*/) {
    return std::nullopt;
  }
};

}  // namespace platform::ui
