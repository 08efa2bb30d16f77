/*
 * Prepares a full-screen trade-history record row once its layout loads. On a pad it sets a larger
 * font on the date and transaction views. It then passes each direct subview of the content view
 * to XUtility::destroyDefaultUITextField. Outlet names go to the embedded TradeRecordRow before
 * the table cell.
 */
#include "View/Screen/CellDetailHistoryTrade.h"

#include "Utility/XUtility.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace orvek {

namespace {

// Sets the font on whichever of the two kinds the view is; a null view or any other kind is left
// unchanged.
void setFont(const std::shared_ptr<platform::ui::View>& view, const platform::ui::Font& font) {
  if (auto field = std::dynamic_pointer_cast<platform::ui::TextField>(view)) {
    field->setFont(font);
  } else if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(view)) {
    label->setFont(font);
  }
}

}  // namespace

void CellDetailHistoryTrade::awakeFromNib() {
  TableViewCell::awakeFromNib();
  // The layout's fonts are sized for phones; a pad's wider row takes a larger one.
  if (platform::Device::current().isPad()) {
    const auto font = platform::ui::Font::named(kPadFontName, kPadFontSize);
    setFont(row_.labelDate(), font);
    setFont(row_.labelTransition(), font);
  }
  const auto utility = XUtility::getInstance();
  for (const auto& subview : contentView()->subviews()) {
    utility->destroyDefaultUITextField(subview);
  }
}

bool CellDetailHistoryTrade::connectOutlet(std::string_view name,
                                           const std::shared_ptr<platform::ui::View>& view) {
  // The base cell sees only names the row does not bind.
  return row_.connectOutlet(name, view) || TableViewCell::connectOutlet(name, view);
}

}  // namespace orvek
