/*
 * Fills a package cell with its price, its exchange value and the configured currency picture. It
 * also sets the cell's side margins from the orientation and the item's position. The margins are
 * two storyboard constraints whose constants are overwritten on every fill, so a reused cell never
 * keeps an earlier layout. Outlets and constraints bind through static name tables and fall back
 * to the collection cell for other names.
 */
#include "View/Screen/CellPaymentCardExchange.h"

#include "Data/SDKConfig.h"
#include "platform/packs/ImageLoader.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/OutletBinding.h"

namespace orvek {

void CellPaymentCardExchange::setDataForCellWithMoney(
    const std::string& money, const std::string& gold,
    platform::ui::InterfaceOrientation orientation, const platform::ui::IndexPath& index) {
  // Stored for the index() accessor, so the owner can tell which item this cell last showed.
  index_ = index;
  if (platform::ui::isLandscape(orientation)) {
    // Even rows stand in the left column, odd rows in the right one.
    const bool left = index.item() % 2 == 0;
    setMargins(left ? kOuterMargin : 0, left ? 0 : kOuterMargin);
  } else {
    setMargins(0, 0);
  }
  if (auto picture = cellImageView()) {
    // Every row shows the same currency picture; the loader fetches it off the main thread.
    platform::ui::ImageLoader::shared().setImage(picture, SDKConfig::getInstance()->currentUrl());
  }
  // The content view is made clear so whatever lies behind the cell shows through.
  contentView()->setBackgroundColor(platform::ui::Color::clear());
  if (auto label = labelGold()) {
    label->setText(gold);
  }
  if (auto label = labelMoney()) {
    label->setText(money);
  }
}

void CellPaymentCardExchange::setMargins(double left, double right) const {
  if (auto constraint = leftConstrain()) {
    constraint->setConstant(left);
  }
  if (auto constraint = rightConstrain()) {
    constraint->setConstant(right);
  }
}

bool CellPaymentCardExchange::connectOutlet(std::string_view name,
                                            const std::shared_ptr<platform::ui::View>& view) {
  static constexpr platform::ui::OutletEntry<CellPaymentCardExchange> kOutlets[] = {
      {"labelMoney", &platform::ui::bindOutlet<&CellPaymentCardExchange::labelMoney_>},
      {"labelGold", &platform::ui::bindOutlet<&CellPaymentCardExchange::labelGold_>},
      {"cellImageView", &platform::ui::bindOutlet<&CellPaymentCardExchange::cellImageView_>},
  };
  // A result comes back only for a name in the table, and its value is whether the binding took;
  // any other name falls through.
  if (const auto bound = platform::ui::connectFromTable(*this, name, view, kOutlets)) {
    return *bound;
  }
  return CollectionViewCell::connectOutlet(name, view);
}

bool CellPaymentCardExchange::connectConstraint(
    std::string_view name, const std::shared_ptr<platform::ui::LayoutConstraint>& constraint) {
  // Constraints bind straight to the weak members, with no type check.
  static constexpr platform::ui::ConstraintEntry<CellPaymentCardExchange> kConstraints[] = {
      {"leftConstrain", &CellPaymentCardExchange::leftConstrain_},
      {"rightConstrain", &CellPaymentCardExchange::rightConstrain_},
  };
  if (const auto bound = platform::ui::connectFromTable(*this, name, constraint, kConstraints)) {
    return *bound;
  }
  return CollectionViewCell::connectConstraint(name, constraint);
}

}  // namespace orvek
