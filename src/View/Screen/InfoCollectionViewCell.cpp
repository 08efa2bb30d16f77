/*
 * Lays out the account summary and routes its taps. setupView styles the controls and unhides what
 * a state may hide, then shows the name. It then sets each contact row to missing, unverified or
 * verified through a Contact table of member pointers, so the phone and the e-mail share one code
 * path. The phone-code flag lives at file scope: activePhoneClicked sets it, and the next
 * setupView of any summary reads it, opens the code field and clears it. Edit, sign-out and e-mail
 * taps go to the weakly held listener, while phone-code requests and the typed code go to
 * PhoneVerification.
 */
#include "View/Screen/InfoCollectionViewCell.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

#include "Controller/PhoneVerification.h"
#include "Data/UserData.h"
#include "Utility/SingleInstance.h"
#include "Utility/XUtility.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/OutletBinding.h"
#include "platform/ui/TextField.h"

namespace orvek {

namespace {

using platform::ui::Color;
using platform::ui::View;

// One for the whole kit, not per cell: the tap happens in one cell, and the layout that must
// open the code field runs in whichever cell the panel's reload hands out.
bool gActivatePhoneClicked = false;

// std::call_once registers the reset hook with SingleInstanceRegistry only on the first call,
// however many calls follow. Every call then assigns the flag.
void setActivatePhoneClicked(bool clicked) {
  // A test that resets the kit starts with no tap waiting, as a new process would.
  static std::once_flag once;
  std::call_once(once, [] { SingleInstanceRegistry::add([] { gActivatePhoneClicked = false; }); });
  // The flag itself is a plain bool with no lock; only the hook's registration is guarded.
  gActivatePhoneClicked = clicked;
}

// Converts one of the header's hex color constants into a Color through XUtility's shared
// instance.
Color hexColor(const char* hex) {
  return XUtility::getInstance()->colorWithHexString(hex);
}

}  // namespace

// The phone row, in Contact's field order: member pointers to its icon, label, row button and
// activate button, then its icon names for the missing, unverified and verified states.
const InfoCollectionViewCell::Contact InfoCollectionViewCell::kPhone{
    &InfoCollectionViewCell::imagePhone_,
    &InfoCollectionViewCell::labelPhone_,
    &InfoCollectionViewCell::buttonPhoneUpdate_,
    &InfoCollectionViewCell::buttonActivatePhone_,
    "icon_phone_red",
    "icon_phone_brown",
    "icon_phone_white"};

// The e-mail row, laid out like kPhone, so showContact and its helpers handle both rows with the
// same code.
const InfoCollectionViewCell::Contact InfoCollectionViewCell::kMail{
    &InfoCollectionViewCell::imageMail_,
    &InfoCollectionViewCell::labelMail_,
    &InfoCollectionViewCell::buttonMailUpdate_,
    &InfoCollectionViewCell::buttonActivateMail_,
    "icon_mail_red",
    "icon_mail_brown",
    "icon_mail_white"};

// Reads the flag without clearing it. Only setupView and the registry's reset hook set it back to
// false.
bool InfoCollectionViewCell::activatePhoneClicked() {
  return gActivatePhoneClicked;
}

// --- Layout --------------------------------------------------------------------------------------

void InfoCollectionViewCell::setupView(bool hideCode) {
  // Pending layout is applied before any control below is styled, shown or hidden.
  layoutIfNeeded();
  // Runs on every layout of a reused cell and assigns only fixed values, so repeats change
  // nothing. It also restores the corner radius and border that setVerified flattens on the row
  // buttons, because those buttons are in its list.
  styleControls();
  // Everything a state may hide starts shown; the row buttons are left as they are.
  showCode(true);
  platform::ui::setHidden(buttonActivatePhone(), false);
  platform::ui::setHidden(buttonActivateMail(), false);
  platform::ui::setHidden(labelPhone(), false);
  platform::ui::setHidden(labelMail(), false);
  // Read once; the name and both contact rows below come from this same record.
  const auto user = UserData::getInstance();
  if (auto name = labelName()) {
    name->setTextColor(hexColor(kNameColor));
    name->setText(user->userName());
  }
  showCode(!hideCode);
  // Example: fillAccount calls setupView(true). The line above hides the code field and OK button,
  // and this branch shows them again only when an activate tap set the flag. The activate button
  // is then hidden while the player types the code.
  if (gActivatePhoneClicked) {
    // The reply to an activate tap is on screen: the player now types the code.
    showCode(true);
    platform::ui::setHidden(buttonActivatePhone(), true);
  }
  // Cleared on every layout, whether or not it was set, so one tap opens the field on one layout
  // only. A second fill before anyone saw it would hide the field again.
  setActivatePhoneClicked(false);
  // The contacts come last, so their states override the unhiding done above. For example, a
  // missing or verified contact hides its activate button again.
  showContact(kPhone, user->phone(), user->activePhone());
  showContact(kMail, user->email(), user->activeEmail());
}

void InfoCollectionViewCell::styleControls() {
  // Pads get a corner radius of 15 and a border of 0.5; other devices get 5 and 0.25.
  const bool pad = platform::Device::current().isPad();
  const double radius = pad ? 15 : 5;
  // A nullopt border keeps the view's current width. Radius, gray border color and clipping are
  // set on every view styled.
  auto style = [radius](const std::shared_ptr<View>& view, std::optional<double> border,
                        bool clips) {
    // An unbound outlet is skipped, not styled.
    if (!view) {
      return;
    }
    view->layer().cornerRadius = radius;
    if (border) {
      view->layer().borderWidth = *border;
    }
    view->layer().borderColor = Color::gray();
    // Clipping is set on both the layer and the view. The code field passes false here, so it is
    // the only styled control that does not clip.
    view->layer().masksToBounds = clips;
    view->setClipsToBounds(clips);
  };
  const double border = pad ? 0.5 : 0.25;
  style(tfPhoneConfirm(), border, false);
  for (const auto& button :
       {buttonActivatePhone(), buttonActivateMail(), buttonPhoneUpdate(), buttonMailUpdate()}) {
    style(button, border, true);
  }
  // The sign-out button keeps the thin 0.25 border on pads as well.
  style(buttonSignout(), 0.25, true);
  // The edit button keeps the border width the layout gives it.
  style(buttonEdit(), std::nullopt, true);
}

// The code field and its OK button are always shown or hidden together.
void InfoCollectionViewCell::showCode(bool shown) {
  platform::ui::setHidden(tfPhoneConfirm(), !shown);
  platform::ui::setHidden(buttonOK(), !shown);
}

// An empty value is checked first. A record marked verified but with no value still shows as
// missing.
void InfoCollectionViewCell::showContact(const Contact& contact, const std::string& value,
                                         bool verified) {
  if (value.empty()) {
    setMissing(contact);
  } else if (verified) {
    setVerified(contact, value);
  } else {
    setUnverified(contact, value);
  }
}

void InfoCollectionViewCell::setMissing(const Contact& contact) {
  // The member pointers select this contact's outlets. lock() yields null for a view that is gone,
  // and that step then does nothing.
  if (auto label = (this->*contact.label).lock()) {
    label->setText(kMissingText);
    label->setTextColor(Color::redColor());
  }
  // The row's own button takes the player to the edit form.
  if (auto button = (this->*contact.rowButton).lock()) {
    button->setHidden(false);
    button->setUserInteractionEnabled(true);
  }
  // With no value there is nothing to verify, so the activate button is hidden.
  platform::ui::setHidden((this->*contact.activate).lock(), true);
  setIcon(contact, contact.missingImage);
}

// The row button is hidden and stops taking taps. The activate button stays as setupView left it,
// shown, so the player can ask for verification.
void InfoCollectionViewCell::setUnverified(const Contact& contact, const std::string& value) {
  if (auto label = (this->*contact.label).lock()) {
    label->setText(value);
    label->setTextColor(hexColor(kUnverifiedColor));
  }
  if (auto button = (this->*contact.rowButton).lock()) {
    button->setHidden(true);
    button->setUserInteractionEnabled(false);
  }
  setIcon(contact, contact.unverifiedImage);
}

void InfoCollectionViewCell::setVerified(const Contact& contact, const std::string& value) {
  if (auto label = (this->*contact.label).lock()) {
    label->setText(value);
    label->setTextColor(hexColor(kVerifiedColor));
  }
  // Flat and inert, but shown or hidden as an earlier state of this cell left it.
  if (auto button = (this->*contact.rowButton).lock()) {
    button->setUserInteractionEnabled(false);
    // Flattened only here; styleControls puts the radius and border back on the next setupView.
    button->layer().cornerRadius = 0;
    button->layer().borderWidth = 0;
  }
  platform::ui::setHidden((this->*contact.activate).lock(), true);
  setIcon(contact, contact.verifiedImage);
}

// A missing image is logged but still passed to setImage. That replaces the previous state's icon
// rather than leaving it on screen.
void InfoCollectionViewCell::setIcon(const Contact& contact, const char* imageName) {
  auto icon = (this->*contact.icon).lock();
  if (!icon) {
    return;
  }
  auto image = XUtility::getInstance()->getImage(imageName);
  if (!image) {
    platform::Log::write(std::string("InfoCollectionViewCell: no image \"") + imageName +
                         "\" in the kit");
  }
  icon->setImage(std::move(image));
}

// --- Actions -------------------------------------------------------------------------------------

void InfoCollectionViewCell::reportEdit() {
  // delegate_ is weak, so a tap made after the listener is gone is dropped.
  if (auto listener = delegate()) {
    listener->buttonEditInfoDelegate();
  }
}

void InfoCollectionViewCell::reportMail() {
  if (auto listener = delegate()) {
    listener->buttonActiveMailDelegate();
  }
}

// This and editNowClicked are two storyboard actions for the same report.
void InfoCollectionViewCell::buttonEditClicked(const std::shared_ptr<View>& /*sender*/) {
  reportEdit();
}

void InfoCollectionViewCell::editNowClicked(const std::shared_ptr<View>& /*sender*/) {
  reportEdit();
}

void InfoCollectionViewCell::buttonSignOut(const std::shared_ptr<View>& /*sender*/) {
  if (auto listener = delegate()) {
    listener->buttonSignOutDelegate();
  }
}

// The e-mail button and its gesture both make the same report to the listener.
void InfoCollectionViewCell::activeEmailClicked(const std::shared_ptr<View>& /*sender*/) {
  reportMail();
}

void InfoCollectionViewCell::activeMailGesture(const std::shared_ptr<View>& /*sender*/) {
  reportMail();
}

// Only the button sets the flag. The gesture below asks for a code without opening the field on
// the next layout.
void InfoCollectionViewCell::activePhoneClicked(const std::shared_ptr<View>& /*sender*/) {
  setActivatePhoneClicked(true);
  askForPhoneCode();
}

void InfoCollectionViewCell::activePhoneGesture(const std::shared_ptr<View>& /*sender*/) {
  askForPhoneCode();
}

// selfAs hands the request a shared pointer to this cell rather than a raw this.
void InfoCollectionViewCell::askForPhoneCode() {
  PhoneVerification::askForCodeFor(selfAs<InfoCollectionViewCell>());
}

void InfoCollectionViewCell::buttonOKClicked(const std::shared_ptr<View>& /*sender*/) {
  // With no bound field, an empty code is sent rather than nothing.
  auto field = tfPhoneConfirm();
  PhoneVerification::sendCodeFor(field ? field->text() : std::string(),
                                 selfAs<InfoCollectionViewCell>());
}

// --- Storyboard bindings -------------------------------------------------------------------------

bool InfoCollectionViewCell::connectOutlet(std::string_view name,
                                           const std::shared_ptr<View>& view) {
  using Cell = InfoCollectionViewCell;
  using platform::ui::bindOutlet;
  // A static table built once; each entry maps a storyboard outlet name to the weak member it
  // fills.
  static constexpr platform::ui::OutletEntry<Cell> kOutlets[] = {
      {"labelName", &bindOutlet<&Cell::labelName_>},
      {"imagePhone", &bindOutlet<&Cell::imagePhone_>},
      {"imageMail", &bindOutlet<&Cell::imageMail_>},
      {"labelPhone", &bindOutlet<&Cell::labelPhone_>},
      {"labelMail", &bindOutlet<&Cell::labelMail_>},
      {"buttonPhoneUpdate", &bindOutlet<&Cell::buttonPhoneUpdate_>},
      {"buttonMailUpdate", &bindOutlet<&Cell::buttonMailUpdate_>},
      {"buttonActivatePhone", &bindOutlet<&Cell::buttonActivatePhone_>},
      {"buttonActivateMail", &bindOutlet<&Cell::buttonActivateMail_>},
      {"tfPhoneConfirm", &bindOutlet<&Cell::tfPhoneConfirm_>},
      {"buttonOK", &bindOutlet<&Cell::buttonOK_>},
      {"buttonEdit", &bindOutlet<&Cell::buttonEdit_>},
      {"buttonSignout", &bindOutlet<&Cell::buttonSignout_>},
  };
  // A listed name returns the binding's own result. A name not in the table yields no value and
  // falls through to the base cell.
  if (const auto bound = platform::ui::connectFromTable(*this, name, view, kOutlets)) {
    return *bound;
  }
  return CollectionViewCell::connectOutlet(name, view);
}

platform::ui::OutletOwner::Action InfoCollectionViewCell::actionNamed(std::string_view selector) {
  using Cell = InfoCollectionViewCell;
  // Selectors keep the trailing colon of the storyboard's action names, and each maps to one
  // handler.
  static constexpr platform::ui::ActionEntry<Cell> kActions[] = {
      {"buttonEditClicked:", &Cell::buttonEditClicked},
      {"editNowClicked:", &Cell::editNowClicked},
      {"buttonSignOut:", &Cell::buttonSignOut},
      {"activeEmailClicked:", &Cell::activeEmailClicked},
      {"activeMailGesture:", &Cell::activeMailGesture},
      {"activePhoneClicked:", &Cell::activePhoneClicked},
      {"activePhoneGesture:", &Cell::activePhoneGesture},
      {"buttonOKClicked:", &Cell::buttonOKClicked},
  };
  // An empty action means the selector is not in the table, so the base cell is asked next.
  if (auto action = platform::ui::actionFromTable(*this, selector, kActions)) {
    return action;
  }
  return CollectionViewCell::actionNamed(selector);
}

}  // namespace orvek
