/*
 * A cell hosting a nested trade-history collection. setDataForCell records the item width, makes
 * this cell the nested collection's data source and delegate, and starts the history. Each item
 * index maps, through rowCount and rowAt, to one of four row kinds. Column titles, pager and
 * record items each come from their own reuse identifier, and a blank row is drawn as an empty
 * record. The pager reports back to this cell as its delegate, and reloadList redraws the list
 * after the data changes.
 */
#include "View/Screen/TradeHistoryCollectionViewCell.h"

#include "View/Screen/CellButtonTransactionCollectionViewCell.h"
#include "View/Screen/CellDetailTransactionCollectionViewCell.h"
#include "platform/foundation/Log.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Color.h"

namespace orvek {

namespace {

using platform::ui::CollectionView;
using platform::ui::CollectionViewCell;
using platform::ui::IndexPath;

}  // namespace

std::shared_ptr<TradeHistoryCollectionViewCell> TradeHistoryCollectionViewCell::self() {
  // shared_from_this requires that a shared_ptr already own this cell; otherwise the standard
  // library throws bad_weak_ptr.
  return std::static_pointer_cast<TradeHistoryCollectionViewCell>(shared_from_this());
}

void TradeHistoryCollectionViewCell::setDataForCell(double width) {
  layoutIfNeeded();
  // The width is stored even when the collection is missing, since sizeForItem sizes every item
  // from it.
  width_ = width;
  auto collection = collectionView();
  // Without the collection outlet the method logs and returns before startHistory, so no history
  // is requested.
  if (!collection) {
    platform::Log::write("TradeHistoryCollectionViewCell: the layout has no history collection");
    return;
  }
  // The same object is handed over as both protocol bases; the collection then calls back into
  // this cell for rows and sizes.
  collection->setDataSource(std::static_pointer_cast<CollectionViewDataSource>(self()));
  collection->setDelegate(std::static_pointer_cast<CollectionViewDelegate>(self()));
  collection->setBackgroundColor(platform::ui::Color::clear());
  startHistory(false);
}

void TradeHistoryCollectionViewCell::reloadList() {
  if (auto collection = collectionView()) {
    collection->reloadData();
  }
}

// --- Collection ----------------------------------------------------------------------------------

int TradeHistoryCollectionViewCell::numberOfSections(CollectionView& /*collectionView*/) {
  // Titles, records and pager share this one section and are told apart only by item index.
  return 1;
}

int TradeHistoryCollectionViewCell::numberOfItems(CollectionView& /*collectionView*/,
                                                  int /*section*/) {
  return rowCount();
}

std::shared_ptr<CollectionViewCell> TradeHistoryCollectionViewCell::cellForItem(
    CollectionView& collectionView, const IndexPath& indexPath) {
  // Both the cell's and its content view's backgrounds are cleared, so the host's background shows
  // through. A null item from pageItem is passed on unchanged.
  auto cell = pageItem(collectionView, indexPath);
  if (cell) {
    cell->setBackgroundColor(platform::ui::Color::clear());
    cell->contentView()->setBackgroundColor(platform::ui::Color::clear());
  }
  return cell;
}

std::shared_ptr<CollectionViewCell> TradeHistoryCollectionViewCell::pageItem(
    CollectionView& collectionView, const IndexPath& indexPath) {
  const Row row = rowAt(indexPath.item());
  switch (row.kind) {
    case RowKind::ColumnTitles:
      // The column titles item needs no data and is returned as dequeued.
      return collectionView.dequeueReusableCell(kColumnTitlesIdentifier, indexPath);
    case RowKind::Pager: {
      auto pager = std::dynamic_pointer_cast<CellButtonTransactionCollectionViewCell>(
          collectionView.dequeueReusableCell(kPagerIdentifier, indexPath));
      if (pager) {
        // The delegate and page numbers are set on every dequeue, because a reused pager may come
        // from an earlier fill.
        pager->setDelegate(
            std::static_pointer_cast<CellButtonTransactionCollectionViewCellDelegate>(self()));
        pager->setDataForCell(resultTotalPage(), resultCurrentPage());
      }
      return pager;
    }
    case RowKind::Record:
    case RowKind::Blank: {
      // A blank item is one the collection still counts from the page before while the next one
      // is awaited: an empty record item until the reply reloads the list.
      auto record = std::dynamic_pointer_cast<CellDetailTransactionCollectionViewCell>(
          collectionView.dequeueReusableCell(kRecordIdentifier, indexPath));
      if (record) {
        // Created once and shared by every blank row, so the blank item shows the empty model's
        // values.
        static const TransitionModel kEmpty;
        const TransitionModel& model = row.record ? *row.record : kEmpty;
        record->setDataForCell(model.transitionId(), model.timeTransition(), model.typeTransition(),
                               model.amount(), model.urlIcon());
      }
      return record;
    }
  }
  // Reached only for a kind outside the enum's four values.
  return nullptr;
}

std::optional<platform::ui::Size> TradeHistoryCollectionViewCell::sizeForItem(
    CollectionView& /*collectionView*/, platform::ui::CollectionViewFlowLayout& /*layout*/,
    const IndexPath& indexPath) {
  // Only the column titles row uses kColumnTitlesHeight; every other kind, the pager included,
  // uses kRowHeight. All items are width_ wide.
  const bool columnTitles = rowAt(indexPath.item()).kind == RowKind::ColumnTitles;
  return platform::ui::Size{width_, columnTitles ? kColumnTitlesHeight : kRowHeight};
}

std::optional<platform::ui::EdgeInsets> TradeHistoryCollectionViewCell::insetForSection(
    CollectionView& /*collectionView*/, platform::ui::CollectionViewFlowLayout& /*layout*/,
    int /*section*/) {
  // Zero insets, so items start at the collection's edge and span the full width_.
  return platform::ui::EdgeInsets{};
}

// --- Layout bindings -----------------------------------------------------------------------------

bool TradeHistoryCollectionViewCell::connectOutlet(
    std::string_view name, const std::shared_ptr<platform::ui::View>& view) {
  if (name == "collectionView") {
    // A view that is not a CollectionView casts to null, which leaves the weak pointer expired and
    // returns false.
    collectionView_ = std::dynamic_pointer_cast<CollectionView>(view);
    return !collectionView_.expired();
  }
  return CollectionViewCell::connectOutlet(name, view);
}

}  // namespace orvek
