/*
 * Hands the password typed into the popup to its listener and binds the popup's storyboard outlets
 * and its one action. Outlets and actions are looked up in fixed tables first, and any name not
 * listed falls through to ViewController, so the base class keeps its own bindings.
 */
#include "View/PopUpPasswordViewController.h"

#include "platform/ui/OutletBinding.h"
#include "platform/ui/TextField.h"

namespace orvek {

void PopUpPasswordViewController::buttonClicked(
    const std::shared_ptr<platform::ui::View>& /*sender*/) {
  auto field = password();
  if (auto listener = delegate()) {
    // If the field outlet has gone, an empty string is sent; with no listener alive, the press
    // does nothing.
    listener->sendBackConfirmPass(field ? field->text() : std::string());
  }
}

bool PopUpPasswordViewController::connectOutlet(std::string_view name,
                                                const std::shared_ptr<platform::ui::View>& view) {
  using Popup = PopUpPasswordViewController;
  using platform::ui::bindOutlet;
  static constexpr platform::ui::OutletEntry<Popup> kOutlets[] = {
      {"viewPopUp", &bindOutlet<&Popup::viewPopUp_>},
      {"password", &bindOutlet<&Popup::password_>},
  };
  if (const auto bound = platform::ui::connectFromTable(*this, name, view, kOutlets)) {
    return *bound;
  }
  return ViewController::connectOutlet(name, view);
}

platform::ui::OutletOwner::Action PopUpPasswordViewController::actionNamed(
    std::string_view selector) {
  static constexpr platform::ui::ActionEntry<PopUpPasswordViewController> kActions[] = {
      {"buttonClicked:", &PopUpPasswordViewController::buttonClicked},
  };
  if (auto action = platform::ui::actionFromTable(*this, selector, kActions)) {
    return action;
  }
  return ViewController::actionNamed(selector);
}

}  // namespace orvek
