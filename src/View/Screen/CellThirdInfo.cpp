/*
 * Puts the given text in the info label and rounds the card's corners by kCornerRadius. Both
 * outlets are held weakly, so an unbound or released view is skipped.
 */
#include "View/Screen/CellThirdInfo.h"

#include "platform/ui/Label.h"

namespace orvek {

namespace {
constexpr double kCornerRadius = 5;
}  // namespace

void CellThirdInfo::setDataForCell(const std::string& text) {
  if (auto label = labelInfo()) {
    label->setText(text);
  }
  if (auto border = viewBorder()) {
    border->layer().cornerRadius = kCornerRadius;
  }
}

bool CellThirdInfo::connectOutlet(std::string_view name,
                                  const std::shared_ptr<platform::ui::View>& view) {
  if (name == "viewBorder") {
    viewBorder_ = view;
    return view != nullptr;
  }
  if (name == "labelInfo") {
    labelInfo_ = std::dynamic_pointer_cast<platform::ui::Label>(view);
    // The cast yields null for a view that is not a Label, so that outlet reports false instead of
    // binding.
    return !labelInfo_.expired();
  }
  return TableViewCell::connectOutlet(name, view);
}

}  // namespace orvek
