#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "View/Screen/TradeRecordRow.h"
#include "platform/ui/TableViewCell.h"

namespace orvek {

// A record row of the full-screen trade history (reuse identifier "CellDetailHistoryTrade"), a
// prototype of the storyboard. The id and the time sit in text fields stripped to look like
// labels; the icon shows once loaded, with no placeholder.
class CellDetailHistoryTrade : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "CellDetailHistoryTrade";
  static constexpr const char* kPadFontName = "SFUFuturaBook";
  static constexpr double kPadFontSize = 17;

  CellDetailHistoryTrade() : TableViewCell(Style::Default, kReuseIdentifier) {}

  std::string className() const override { return "CellDetailHistoryTrade"; }

  // Transaction id, time, type, amount and icon URL, as the record holds them.
  void setDataForCell(const std::string& transitionId, const std::string& date,
                      const std::string& tradeFrom, const std::string& value,
                      const std::string& url) {
    row_.setDataForCell(transitionId, date, tradeFrom, value, url, nullptr);
  }

  const TradeRecordRow& row() const { return row_; }

  void awakeFromNib() override;
  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;

 private:
  TradeRecordRow row_;
};

}  // namespace orvek
