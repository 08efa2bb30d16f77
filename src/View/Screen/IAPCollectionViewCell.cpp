/*
 * Shows the store packages as a grid inside a panel cell. setDataForCell keeps the width, makes
 * this cell its grid's delegate and data source, and reloads the grid. The grid then asks this
 * cell for one section holding one item per StorePackages entry. Each dequeued item shows its
 * package's picture, and item size divides the grid's frame into four columns and four or five
 * rows. A tap passes the item's index to StorePackages::buy.
 */
#include "View/Screen/IAPCollectionViewCell.h"

#include "View/Screen/IAPItemCollectionViewCell.h"
#include "View/Screen/StorePackages.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Color.h"
#include "platform/ui/OutletBinding.h"

namespace orvek {

namespace {

using platform::ui::CollectionView;
using platform::ui::CollectionViewCell;
using platform::ui::IndexPath;

}  // namespace

std::shared_ptr<IAPCollectionViewCell> IAPCollectionViewCell::self() {
  // shared_from_this needs the cell to be owned by a shared_ptr already when setDataForCell runs.
  return std::static_pointer_cast<IAPCollectionViewCell>(shared_from_this());
}

void IAPCollectionViewCell::setDataForCell(double width) {
  width_ = width;
  auto grid = collectionView();
  if (!grid) {
    // Without the grid outlet nothing is wired, though the width was already kept.
    platform::Log::write("IAPCollectionViewCell: the layout has no package grid");
    return;
  }
  grid->setBackgroundColor(platform::ui::Color::clear());
  // The cell serves as both delegate and data source. Reloading afterwards makes the grid ask it
  // for counts, cells and sizes.
  grid->setDelegate(std::static_pointer_cast<CollectionViewDelegate>(self()));
  grid->setDataSource(std::static_pointer_cast<CollectionViewDataSource>(self()));
  grid->reloadData();
}

int IAPCollectionViewCell::numberOfSections(CollectionView& /*collectionView*/) {
  return 1;
}

int IAPCollectionViewCell::numberOfItems(CollectionView& /*collectionView*/, int /*section*/) {
  // This is the package count at reload time; cellForItem and didSelectItem use the same item
  // index into StorePackages.
  return static_cast<int>(StorePackages::count());
}

std::shared_ptr<CollectionViewCell> IAPCollectionViewCell::cellForItem(
    CollectionView& collectionView, const IndexPath& indexPath) {
  auto cell =
      collectionView.dequeueReusableCell(IAPItemCollectionViewCell::kReuseIdentifier, indexPath);
  auto item = std::dynamic_pointer_cast<IAPItemCollectionViewCell>(cell);
  const auto package = StorePackages::at(indexPath.item());
  // A cell of another class, or an index with no package, is returned as dequeued, with no picture
  // set.
  if (item && package) {
    item->setPicture(package->packageUrl());
  }
  return cell;
}

std::optional<platform::ui::Size> IAPCollectionViewCell::sizeForItem(
    CollectionView& collectionView, platform::ui::CollectionViewFlowLayout& /*layout*/,
    const IndexPath& /*indexPath*/) {
  const bool pad = platform::Device::current().isPad();
  const platform::ui::Size grid = collectionView.frame().size;
  // For a 400 by 600 grid on a phone, each item is 400/4 = 100 by 600/4 = 150; on a pad it is
  // 600/5 = 120 high. Sizes are doubles, so fractions are kept.
  return platform::ui::Size{grid.width / kColumns, grid.height / (pad ? kPadRows : kPhoneRows)};
}

std::optional<platform::ui::EdgeInsets> IAPCollectionViewCell::insetForSection(
    CollectionView& /*collectionView*/, platform::ui::CollectionViewFlowLayout& /*layout*/,
    int /*section*/) {
  // Zero insets on every side.
  return platform::ui::EdgeInsets{};
}

void IAPCollectionViewCell::didSelectItem(CollectionView& /*collectionView*/,
                                          const IndexPath& indexPath) {
  // The tapped item's index goes straight to the purchase, with no check here.
  StorePackages::buy(indexPath.item());
}

bool IAPCollectionViewCell::connectOutlet(std::string_view name,
                                          const std::shared_ptr<platform::ui::View>& view) {
  if (name == "collectionView") {
    return platform::ui::assignOutlet(collectionView_, view);
  }
  return CollectionViewCell::connectOutlet(name, view);
}

}  // namespace orvek
