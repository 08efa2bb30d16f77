/*
 * Shows the account screen's warning text in a label and rounds the card behind it. Both views are
 * bound from the storyboard by name.
 */
#include "View/Screen/CellFirstInfo.h"

#include "platform/ui/Label.h"

namespace orvek {

namespace {
constexpr double kCornerRadius = 5;
}  // namespace

void CellFirstInfo::setDataForCell(const std::string& text) {
  if (auto label = labelWarning()) {
    label->setText(text);
  }
  if (auto border = viewBorder()) {
    // Rounding is reapplied on each fill; clipping keeps the card's content inside the corners.
    border->layer().cornerRadius = kCornerRadius;
    border->setClipsToBounds(true);
  }
}

bool CellFirstInfo::connectOutlet(std::string_view name,
                                  const std::shared_ptr<platform::ui::View>& view) {
  if (name == "viewBorder") {
    viewBorder_ = view;
    return view != nullptr;
  }
  if (name == "labelWarning") {
    // A view that is not a label leaves the weak pointer empty, so the binding reports false.
    labelWarning_ = std::dynamic_pointer_cast<platform::ui::Label>(view);
    return !labelWarning_.expired();
  }
  return TableViewCell::connectOutlet(name, view);
}

}  // namespace orvek
