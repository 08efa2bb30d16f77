#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"

namespace platform::ui {

class CollectionView;
class View;

// Places a collection's items in lines: rows that stack downwards when the collection scrolls
// vertically, columns that stack rightwards when it scrolls horizontally. Each section starts
// with its header space and its insets; items fill a line in order while they fit (with at least
// the interitem spacing between them), then a new line starts after the line spacing.
//
// Within a line items are centred across it (a line is as thick as its thickest item). Along
// it: a line holding one item centres it; a full line spreads its items so that they touch both
// ends, widening the gaps; a section's last line keeps the minimum gaps from its start.
//
// Sizes, insets and spacings come from the collection's delegate when it is a
// CollectionViewDelegateFlowLayout and answers, otherwise from the properties here, and are
// asked at every layout pass of the collection. Header space is reserved; no header view is made.
class CollectionViewFlowLayout {
 public:
  enum class ScrollDirection { Vertical, Horizontal };

  static constexpr double kDefaultItemSide = 50;
  static constexpr double kDefaultSpacing = 10;

  ScrollDirection scrollDirection() const { return scrollDirection_; }
  void setScrollDirection(ScrollDirection direction);
  Size itemSize() const { return itemSize_; }
  void setItemSize(Size size);
  double minimumLineSpacing() const { return minimumLineSpacing_; }
  void setMinimumLineSpacing(double spacing);
  double minimumInteritemSpacing() const { return minimumInteritemSpacing_; }
  void setMinimumInteritemSpacing(double spacing);
  EdgeInsets sectionInset() const { return sectionInset_; }
  void setSectionInset(EdgeInsets insets);
  Size headerReferenceSize() const { return headerReferenceSize_; }
  void setHeaderReferenceSize(Size size);

  // Marks the collection using this layout for a new layout pass.
  void invalidateLayout();
  // The collection view this layout places items for (the collection sets it).
  void setCollectionView(const std::weak_ptr<View>& view) { view_ = view; }

  // Places every item inside the collection's current counts and bounds (less its content
  // insets), asking its delegate now.
  void prepare(CollectionView& view);

  // Results of the last prepare, in content coordinates.
  Size contentSize() const { return contentSize_; }
  std::optional<Rect> frameForItem(const IndexPath& indexPath) const;
  std::optional<Rect> frameForHeader(int section) const;
  // The items whose frames meet `rect`, in index order.
  std::vector<IndexPath> indexPathsForItems(const Rect& rect) const;
  std::optional<IndexPath> indexPathForItem(Point point) const;

 private:
  struct SectionFrames {
    Rect header;
    std::vector<Rect> items;
  };
  struct SectionMetrics {
    EdgeInsets insets;
    double lineSpacing = 0;
    double interitemSpacing = 0;
    Size header;
    std::vector<Size> items;
  };

  SectionMetrics askMetrics(CollectionView& view, int section, int count);
  // Places one section starting at `position` along the scroll axis; returns where it ends.
  double placeSection(const SectionMetrics& metrics, double position, double lineLength,
                      SectionFrames& frames) const;

  ScrollDirection scrollDirection_ = ScrollDirection::Vertical;
  Size itemSize_{kDefaultItemSide, kDefaultItemSide};
  double minimumLineSpacing_ = kDefaultSpacing;
  double minimumInteritemSpacing_ = kDefaultSpacing;
  EdgeInsets sectionInset_;
  Size headerReferenceSize_;
  std::weak_ptr<View> view_;

  std::vector<SectionFrames> sections_;
  Size contentSize_;
};

}  // namespace platform::ui
