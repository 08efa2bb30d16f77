/*
 * Binds the cell's two storyboard labels, lbPrice and lbGold, by name through connectOutlet,
 * passing every other name on to TableViewCell.
 */
#include "View/Screen/VCPaymentCustomCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/OutletBinding.h"

namespace orvek {

bool VCPaymentCustomCell::connectOutlet(std::string_view name,
                                        const std::shared_ptr<platform::ui::View>& view) {
  static constexpr platform::ui::OutletEntry<VCPaymentCustomCell> kOutlets[] = {
      {"lbPrice", &platform::ui::bindOutlet<&VCPaymentCustomCell::lbPrice_>},
      {"lbGold", &platform::ui::bindOutlet<&VCPaymentCustomCell::lbGold_>},
  };
  // A matching name returns its binding's result without consulting the base cell.
  if (const auto bound = platform::ui::connectFromTable(*this, name, view, kOutlets)) {
    return *bound;
  }
  return TableViewCell::connectOutlet(name, view);
}

}  // namespace orvek
