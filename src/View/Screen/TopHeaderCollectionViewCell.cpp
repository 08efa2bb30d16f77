/*
 * The title bar cell of collection screens. registerNibOn registers its nib on a collection.
 * setTitleData sets the title and both buttons' visibility on every fill, and the two actions pass
 * taps to the weakly held delegate. Outlets and actions are found by name in static tables, and
 * unknown names go to the base cell.
 */
#include "View/Screen/TopHeaderCollectionViewCell.h"

#include "Utility/XUtility.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/OutletBinding.h"

namespace orvek {

namespace {

using platform::ui::View;

}  // namespace

bool TopHeaderCollectionViewCell::registerNibOn(platform::ui::CollectionView& collection) {
  const auto nib = XUtility::getInstance()->getNib(kNibName);
  // A nib that getNib cannot supply gives false without registering; otherwise registerNib's own
  // result is returned.
  return nib && collection.registerNib(nib, kReuseIdentifier);
}

void TopHeaderCollectionViewCell::setTitleData(const std::string& title, bool showBackButton,
                                               bool showCloseButton) {
  if (auto label = labelTopHeader()) {
    label->setText(title);
  }
  // A reused bar keeps the last choice unless each button is set every time.
  platform::ui::setHidden(backButton(), !showBackButton);
  platform::ui::setHidden(closeButton(), !showCloseButton);
}

void TopHeaderCollectionViewCell::backButtonClicked(const std::shared_ptr<View>& /*sender*/) {
  // Once the listening screen is gone, the weak pointer is empty and the tap does nothing.
  if (auto listener = delegate()) {
    listener->delegateBackButton();
  }
}

void TopHeaderCollectionViewCell::closeButtonClicked(const std::shared_ptr<View>& /*sender*/) {
  if (auto listener = delegate()) {
    listener->delegateCloseButton();
  }
}

bool TopHeaderCollectionViewCell::connectOutlet(std::string_view name,
                                                const std::shared_ptr<View>& view) {
  // These names must match the nib's outlet names exactly; an unlisted name falls through to
  // CollectionViewCell.
  static constexpr platform::ui::OutletEntry<TopHeaderCollectionViewCell> kOutlets[] = {
      {"labelTopHeader", &platform::ui::bindOutlet<&TopHeaderCollectionViewCell::labelTopHeader_>},
      {"backButton", &platform::ui::bindOutlet<&TopHeaderCollectionViewCell::backButton_>},
      {"closeButton", &platform::ui::bindOutlet<&TopHeaderCollectionViewCell::closeButton_>},
  };
  if (const auto bound = platform::ui::connectFromTable(*this, name, view, kOutlets)) {
    return *bound;
  }
  return CollectionViewCell::connectOutlet(name, view);
}

platform::ui::OutletOwner::Action TopHeaderCollectionViewCell::actionNamed(
    std::string_view selector) {
  // Selectors carry the trailing colon of the one-argument form, so "backButtonClicked" without it
  // would not match and would go to the base cell.
  static constexpr platform::ui::ActionEntry<TopHeaderCollectionViewCell> kActions[] = {
      {"backButtonClicked:", &TopHeaderCollectionViewCell::backButtonClicked},
      {"closeButtonClicked:", &TopHeaderCollectionViewCell::closeButtonClicked},
  };
  if (auto action = platform::ui::actionFromTable(*this, selector, kActions)) {
    return action;
  }
  return CollectionViewCell::actionNamed(selector);
}

}  // namespace orvek
