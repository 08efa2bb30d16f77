#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ListCells.h"
#include "platform/ui/ReusePool.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SectionCounts.h"

namespace platform::ui {

class Nib;

// A grid or strip of items in sections, placed by a flow layout.
//
// The data source reports counts when the collection loads (its first layout after being made,
// or after reloadData); they stay the collection's counts until the next reload, and the
// collection asks for items, sizes and insets only inside them. Each layout pass asks the
// delegate for every size and inset again, places the items and realises the cells of the items
// inside the bounds: layoutIfNeeded leaves exactly those cells in the collection, so tests can
// fetch them with cellForItem.
//
// Cells leaving the screen, or dropped by a reload, go to the reuse pool of their identifier and
// come back from dequeueReusableCell with the state they had; a reload gives each item back the
// cell it showed before when the identifiers match.
//
// Data source and delegate are weak, and every callback names the collection, so one object can
// serve several collections.
class CollectionView : public ScrollView {
 public:
  using CellFactory = ReusePool<CollectionViewCell>::Factory;
  enum class ScrollPosition {
    None,
    Top,
    CenteredVertically,
    Bottom,
    Left,
    CenteredHorizontally,
    Right
  };

  // Without a layout, the collection makes a flow layout with the default properties.
  explicit CollectionView(Rect frame = {},
                          std::shared_ptr<CollectionViewFlowLayout> layout = nullptr);
  ~CollectionView() override;

  std::string className() const override { return "CollectionView"; }
  std::string describe() const override;
  // The layout's scrollDirection ("vertical", "horizontal"), itemSize [w, h],
  // minimumLineSpacing, minimumInteritemSpacing, sectionInset [top, left, bottom, right],
  // headerReferenceSize [w, h]; allowsSelection, allowsMultipleSelection; then ScrollView's.
  bool setProperty(std::string_view key, const platform::Value& value) override;

  // --- data source and delegate (never owned) ---
  void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
  std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
  // A CollectionViewDelegateFlowLayout also sizes the items.
  void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);
  std::shared_ptr<CollectionViewDelegate> delegate() const { return delegate_.lock(); }

  CollectionViewFlowLayout& collectionViewLayout() const { return *layout_; }
  void setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout);

  // --- reuse ---
  // The storyboard's prototypes, nibs and code-made cell classes all register this way. The
  // factory makes a complete cell (outlets connected, awakeFromNib called); the collection calls
  // it once per cell it makes and sets the cell's reuse identifier.
  void registerCell(std::string identifier, CellFactory factory);
  bool isRegistered(std::string_view identifier) const {
    return cells_.pool().isRegistered(identifier);
  }
  // Cells of `identifier` come from `nib`, whose root object must be a CollectionViewCell binding
  // its own outlets: each one fresh, wired and awakened. False, with a log line naming the nib and
  // what is wrong, when the nib cannot make such a cell; the identifier then keeps its
  // registration.
  bool registerNib(const std::shared_ptr<const Nib>& nib, std::string identifier);
  // A cell that left the screen (prepared for reuse, its own state kept) or a new one from the
  // registered factory. An identifier that is not registered is a configuration error: it is
  // logged, naming it, and gives nothing.
  std::shared_ptr<CollectionViewCell> dequeueReusableCell(std::string_view identifier,
                                                          const IndexPath& indexPath);
  std::size_t queuedCellCount(std::string_view identifier) const {
    return cells_.pool().queuedCount(identifier);
  }

  // --- data ---
  // Forgets the counts, the cells on screen (to the reuse pools) and the selection; the next
  // layout asks the data source again.
  void reloadData();
  // Asks again for the items of these sections and their cells at the next layout. When the data
  // source now reports a different number of sections, or a section outside the collection is
  // named, the collection cannot update in place: it logs why and reloads everything.
  void reloadSections(const std::vector<int>& sections);
  // Asks again for these items' cells at the next layout (items outside the counts are ignored).
  void reloadItems(const std::vector<IndexPath>& indexPaths);
  // The collection's counts: those the data source last reported (loading them first if needed).
  int numberOfSections();
  int numberOfItems(int section);

  // --- what is on screen ---
  // The cell showing this item, or nothing when it is not realised (off screen, or outside the
  // counts).
  std::shared_ptr<CollectionViewCell> cellForItem(const IndexPath& indexPath) const;
  // In index order.
  std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const;
  std::vector<IndexPath> indexPathsForVisibleItems() const;
  std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell) const;
  // An item's frame in content coordinates as of the last layout (laying out first when the
  // collection has not been); nothing for an item outside the counts.
  std::optional<Rect> frameForItem(const IndexPath& indexPath);
  std::optional<IndexPath> indexPathForItemAtPoint(Point contentPoint);
  // Scrolls so the item shows at the given place (None: as little as needed).
  void scrollToItem(const IndexPath& indexPath, ScrollPosition position, bool animated);

  // --- selection ---
  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool allows);
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
  // Selection in code: no delegate call, as on the phone. Selecting in a single-selection
  // collection drops the previous selection.
  void selectItem(const IndexPath& indexPath, bool animated,
                  ScrollPosition position = ScrollPosition::None);
  void deselectItem(const IndexPath& indexPath, bool animated);
  std::vector<IndexPath> indexPathsForSelectedItems() const;
  // What a person's tap on an item does: unless selection is off, the item is outside the counts
  // or the delegate's shouldSelectItem says no, the item becomes selected (in a single-selection
  // collection the previous one is deselected, with didDeselectItem) and the delegate hears
  // didSelectItem. In a multiple-selection collection a tap on a selected item deselects it.
  void tapItem(const IndexPath& indexPath);

  void layoutSubviews() override;

 protected:
  void didTapContent(Point point) override;

 private:
  void loadCountsIfNeeded();
  // Places the items for the current counts and bounds; false when a callback reloaded the
  // collection meanwhile (the next layout starts over).
  bool prepareLayout();
  void showCell(const IndexPath& indexPath, const Rect& frame);

  std::shared_ptr<CollectionViewFlowLayout> layout_;
  std::weak_ptr<CollectionViewDataSource> dataSource_;
  std::weak_ptr<CollectionViewDelegate> delegate_;
  bool allowsSelection_ = true;
  bool allowsMultipleSelection_ = false;

  SectionCounts counts_;
  ListCells<CollectionViewCell> cells_{*this, "CollectionView", "item"};
  // Counts every reload, so a layout pass notices a callback that reloaded under it.
  unsigned reloads_ = 0;
  bool prepared_ = false;
  bool inLayout_ = false;
};

}  // namespace platform::ui
