#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "View/Screen/TradeRecordRow.h"
#include "platform/ui/CollectionViewCell.h"

namespace orvek {

// A record item of the main panel's trade-history tab (reuse identifier
// "CellDetailTransactionCollectionViewCell"). Its icon shows the application's "placeholder.png"
// until the game icon arrives.
class CellDetailTransactionCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "CellDetailTransactionCollectionViewCell";
  static constexpr const char* kPlaceholderImage = "placeholder.png";

  CellDetailTransactionCollectionViewCell() { setReuseIdentifier(kReuseIdentifier); }

  std::string className() const override { return "CellDetailTransactionCollectionViewCell"; }

  // Transaction id, time, type, amount and icon URL, as the record holds them.
  void setDataForCell(const std::string& transitionId, const std::string& date,
                      const std::string& tradeFrom, const std::string& value,
                      const std::string& url);

  const TradeRecordRow& row() const { return row_; }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;

 private:
  TradeRecordRow row_;
};

}  // namespace orvek
