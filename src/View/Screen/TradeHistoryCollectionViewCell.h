#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "View/Screen/TradeHistoryList.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegateFlowLayout.h"

namespace platform::ui {
class CollectionView;
}

namespace orvek {

// The main panel's content for the "TRANS" tab: the trade history in a collection of its own,
// without a title bar. It starts again at the first page each time the panel fills it.
//
// The panel gets it as a prototype of its content area in the storyboard "Screen", with the
// column titles, record and pager items as prototypes of the cell's own collection.
class TradeHistoryCollectionViewCell : public platform::ui::CollectionViewCell,
                                       public platform::ui::CollectionViewDataSource,
                                       public platform::ui::CollectionViewDelegateFlowLayout,
                                       public TradeHistoryList {
 public:
  static constexpr const char* kReuseIdentifier = "TradeHistoryCollectionViewCell";
  static constexpr const char* kColumnTitlesIdentifier = "CellMenuCollectionViewCell";
  static constexpr const char* kRecordIdentifier = "CellDetailTransactionCollectionViewCell";
  static constexpr const char* kPagerIdentifier = "CellButtonTransactionCollectionViewCell";
  static constexpr double kColumnTitlesHeight = 30;
  static constexpr double kRowHeight = 49;

  TradeHistoryCollectionViewCell() { setReuseIdentifier(kReuseIdentifier); }

  std::string className() const override { return "TradeHistoryCollectionViewCell"; }

  // The panel's entry point, with the width of its own view: the items span it.
  void setDataForCell(double width);
  double width() const { return width_; }

  // --- Collection ----------------------------------------------------------------------------
  int numberOfSections(platform::ui::CollectionView& collectionView) override;
  int numberOfItems(platform::ui::CollectionView& collectionView, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItem(
      platform::ui::CollectionView& collectionView,
      const platform::ui::IndexPath& indexPath) override;
  std::optional<platform::ui::Size> sizeForItem(platform::ui::CollectionView& collectionView,
                                                platform::ui::CollectionViewFlowLayout& layout,
                                                const platform::ui::IndexPath& indexPath) override;
  std::optional<platform::ui::EdgeInsets> insetForSection(
      platform::ui::CollectionView& collectionView, platform::ui::CollectionViewFlowLayout& layout,
      int section) override;

  // --- Outlets -------------------------------------------------------------------------------
  std::shared_ptr<platform::ui::CollectionView> collectionView() const {
    return collectionView_.lock();
  }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;

 protected:
  void reloadList() override;
  std::weak_ptr<TradeHistoryList> weakList() override { return self(); }

 private:
  std::shared_ptr<TradeHistoryCollectionViewCell> self();
  std::shared_ptr<platform::ui::CollectionViewCell> pageItem(
      platform::ui::CollectionView& collectionView, const platform::ui::IndexPath& indexPath);

  double width_ = 0;
  std::weak_ptr<platform::ui::CollectionView> collectionView_;
};

}  // namespace orvek
