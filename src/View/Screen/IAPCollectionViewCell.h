#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegateFlowLayout.h"

namespace platform::ui {
class CollectionView;
}

namespace orvek {

// The main panel's content for the "PAY" tab: the store packages as a grid of their pictures,
// four to a row. A tap on a package starts its store purchase.
//
// The panel gets it as a prototype of its content area in the storyboard "Screen", with the
// package item "IAPItemCollectionViewCell" as a prototype of the cell's own grid.
class IAPCollectionViewCell : public platform::ui::CollectionViewCell,
                              public platform::ui::CollectionViewDataSource,
                              public platform::ui::CollectionViewDelegateFlowLayout {
 public:
  static constexpr const char* kReuseIdentifier = "IAPCollectionViewCell";
  static constexpr double kColumns = 4;
  // Rows in view at a time: phones show four, pads five.
  static constexpr double kPhoneRows = 4;
  static constexpr double kPadRows = 5;

  IAPCollectionViewCell() { setReuseIdentifier(kReuseIdentifier); }

  std::string className() const override { return "IAPCollectionViewCell"; }

  // The panel's entry point, with the width of its own view. The items size themselves from the
  // grid's frame, so the width is only kept.
  void setDataForCell(double width);
  double width() const { return width_; }

  // --- Grid ----------------------------------------------------------------------------------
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
  void didSelectItem(platform::ui::CollectionView& collectionView,
                     const platform::ui::IndexPath& indexPath) override;

  // --- Outlets -------------------------------------------------------------------------------
  std::shared_ptr<platform::ui::CollectionView> collectionView() const {
    return collectionView_.lock();
  }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;

 private:
  std::shared_ptr<IAPCollectionViewCell> self();

  double width_ = 0;
  std::weak_ptr<platform::ui::CollectionView> collectionView_;
};

}  // namespace orvek
