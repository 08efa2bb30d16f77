/*
 * The title bar row of table screens, working like the collection bar with the same delegate type.
 * It adds setTextColor, which recolours the title and both buttons. Outlets and actions are
 * matched here by plain string comparisons; unknown names go to TableViewCell.
 */
#include "View/Screen/TopHeaderTableViewCell.h"

#include "Utility/XUtility.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/OutletBinding.h"
#include "platform/ui/TableView.h"

namespace orvek {

namespace {

using platform::ui::View;

using platform::ui::assignOutlet;

}  // namespace

bool TopHeaderTableViewCell::registerNibOn(platform::ui::TableView& table) {
  const auto nib = XUtility::getInstance()->getNib(kNibName);
  // Returns false without registering when getNib gives no nib; otherwise the table's registration
  // result is returned.
  return nib && table.registerNib(nib, kReuseIdentifier);
}

void TopHeaderTableViewCell::setTitleData(const std::string& title, bool showBackButton,
                                          bool showCloseButton) {
  if (auto label = labelPageTitle()) {
    label->setText(title);
  }
  // A reused row keeps the last screen's choice unless each button is set every time.
  platform::ui::setHidden(backButton(), !showBackButton);
  platform::ui::setHidden(closeButton(), !showCloseButton);
}

void TopHeaderTableViewCell::setTextColor(const platform::ui::Color& color) {
  if (auto label = labelPageTitle()) {
    label->setTextColor(color);
  }
  // The two buttons are locked afresh on each call. Either one may be missing and is then skipped.
  for (const auto& button : {backButton(), closeButton()}) {
    if (button) {
      button->setTitleColor(color);
    }
  }
}

void TopHeaderTableViewCell::backButtonClicked(const std::shared_ptr<View>& /*sender*/) {
  // With the screen gone, the tap is dropped.
  if (auto listener = delegate()) {
    listener->delegateBackButton();
  }
}

void TopHeaderTableViewCell::closeButtonClicked(const std::shared_ptr<View>& /*sender*/) {
  if (auto listener = delegate()) {
    listener->delegateCloseButton();
  }
}

bool TopHeaderTableViewCell::connectOutlet(std::string_view name,
                                           const std::shared_ptr<View>& view) {
  if (name == "labelPageTitle") {
    // The result of assignOutlet is returned as the binding result.
    return assignOutlet(labelPageTitle_, view);
  }
  if (name == "backButton") {
    return assignOutlet(backButton_, view);
  }
  if (name == "closeButton") {
    return assignOutlet(closeButton_, view);
  }
  return TableViewCell::connectOutlet(name, view);
}

platform::ui::OutletOwner::Action TopHeaderTableViewCell::actionNamed(std::string_view selector) {
  if (selector == "backButtonClicked:") {
    // The returned action holds the row by raw pointer, so it must not be called after the row is
    // destroyed.
    return [this](const std::shared_ptr<View>& sender) { backButtonClicked(sender); };
  }
  if (selector == "closeButtonClicked:") {
    return [this](const std::shared_ptr<View>& sender) { closeButtonClicked(sender); };
  }
  return TableViewCell::actionNamed(selector);
}

}  // namespace orvek
