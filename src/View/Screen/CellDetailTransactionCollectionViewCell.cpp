/*
 * Fills a panel trade-history record item through its embedded TradeRecordRow, passing the bundled
 * placeholder image, unlike the full-screen row, which passes none. Outlet names the row does not
 * bind fall back to the collection cell.
 */
#include "View/Screen/CellDetailTransactionCollectionViewCell.h"

#include "platform/ui/Image.h"

namespace orvek {

void CellDetailTransactionCollectionViewCell::setDataForCell(const std::string& transitionId,
                                                             const std::string& date,
                                                             const std::string& tradeFrom,
                                                             const std::string& value,
                                                             const std::string& url) {
  // The placeholder is looked up by name again on every fill.
  row_.setDataForCell(transitionId, date, tradeFrom, value, url,
                      platform::ui::Image::named(kPlaceholderImage));
}

bool CellDetailTransactionCollectionViewCell::connectOutlet(
    std::string_view name, const std::shared_ptr<platform::ui::View>& view) {
  return row_.connectOutlet(name, view) || CollectionViewCell::connectOutlet(name, view);
}

}  // namespace orvek
