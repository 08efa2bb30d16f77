#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "View/Screen/TradePager.h"
#include "View/Screen/TradePagerDelegate.h"
#include "platform/ui/TableViewCell.h"

namespace orvek {

// The listener of the full-screen trade history's pager row.
using CellButtonHistoryTradeDelegate = TradePagerDelegate;

// The pager row of the full-screen trade history (reuse identifier "CellButtonHistoryTrade"), a
// prototype of the storyboard. Its behaviour is TradePager's, shared with the panel's pager item.
class CellButtonHistoryTrade : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "CellButtonHistoryTrade";

  CellButtonHistoryTrade() : TableViewCell(Style::Default, kReuseIdentifier) {}

  std::string className() const override { return "CellButtonHistoryTrade"; }

  // The owner makes itself the delegate, then passes the last reply's "totalPage" and the
  // zero-based "curPage".
  void setDataForCell(std::int32_t totalPage, std::int32_t currentPage) {
    pager_.setDataForCell(totalPage, currentPage);
  }
  void setTextForCell() { pager_.setTextForCell(); }

  std::shared_ptr<CellButtonHistoryTradeDelegate> delegate() const { return pager_.delegate(); }
  void setDelegate(std::weak_ptr<CellButtonHistoryTradeDelegate> delegate) {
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
