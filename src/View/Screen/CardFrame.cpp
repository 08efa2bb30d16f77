/*
 * Centres a card in its superview and caps its height at the superview's; for example, bounds
 * 320×480, card width 300 and formHeight 600 give the frame (10, 0, 300, 480).
 */
#include "View/Screen/CardFrame.h"

#include <algorithm>

#include "platform/ui/View.h"

namespace orvek {

void CardFrame::fit(platform::ui::View& card, double formHeight) {
  const auto holder = card.superview();
  if (!holder) {
    return;
  }
  const platform::ui::Rect area = holder->bounds();
  const double width = card.frame().width();
  const double height = std::min(formHeight, area.height());
  card.setFrame(platform::ui::Rect(area.minX() + (area.width() - width) / 2,
                                   area.minY() + (area.height() - height) / 2, width, height));
}

}  // namespace orvek
