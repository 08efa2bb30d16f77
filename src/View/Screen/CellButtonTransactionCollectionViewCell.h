#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "View/Screen/TradePager.h"
#include "View/Screen/TradePagerDelegate.h"
#include "platform/ui/CollectionViewCell.h"

namespace orvek {

// The listener of the panel trade-history tab's pager item.
using CellButtonTransactionCollectionViewCellDelegate = TradePagerDelegate;

// The pager item of the main panel's trade-history tab (reuse identifier
// "CellButtonTransactionCollectionViewCell"), a prototype of the storyboard. Its behaviour is
// TradePager's, shared with the full-screen history's pager row.
class CellButtonTransactionCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "CellButtonTransactionCollectionViewCell";

  CellButtonTransactionCollectionViewCell() { setReuseIdentifier(kReuseIdentifier); }

  std::string className() const override { return "CellButtonTransactionCollectionViewCell"; }

  // The owner makes itself the delegate, then passes the last reply's "totalPage" and the
  // zero-based "curPage".
  void setDataForCell(std::int32_t totalPage, std::int32_t currentPage) {
    pager_.setDataForCell(totalPage, currentPage);
  }
  void setTextForCell() { pager_.setTextForCell(); }

  std::shared_ptr<CellButtonTransactionCollectionViewCellDelegate> delegate() const {
    return pager_.delegate();
  }
  void setDelegate(std::weak_ptr<CellButtonTransactionCollectionViewCellDelegate> delegate) {
    pager_.setDelegate(std::move(delegate));
  }

  // The page numbers, buttons and actions.
  TradePager& pager() { return pager_; }
  const TradePager& pager() const { return pager_; }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  bool connectConstraint(
      std::string_view name,
      const std::shared_ptr<platform::ui::LayoutConstraint>& constraint) override;
  Action actionNamed(std::string_view selector) override;

 private:
  TradePager pager_;
};

}  // namespace orvek
