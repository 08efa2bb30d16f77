/*
 * Fills the contact row from the logged-in player's record and routes its buttons. The fill first
 * shows every control again, then hides what the current state lacks, so the order of its steps
 * matters. The phone and the e-mail share one code path: the `kPhone` and `kMail` tables name each
 * contact's outlets, icon images and three state setters, and `showContact` picks a state from
 * them. The update buttons and mail activation only tell the delegate; phone activation and code
 * confirmation go to `PhoneVerification` with this cell. `connectOutlet` and `actionNamed` bind
 * storyboard names to the weak outlets and handlers, falling back to `TableViewCell` for any other
 * name.
 */
#include "View/Screen/CellSecondInfo.h"

#include <utility>

#include "Controller/PhoneVerification.h"
#include "Data/UserData.h"
#include "Utility/ImageHelper.h"
#include "Utility/XUtility.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/OutletBinding.h"
#include "platform/ui/TextField.h"

namespace orvek {

namespace {

using platform::ui::View;

using platform::ui::assignOutlet;

}  // namespace

// Fields follow the order in `Contact`: label, icon, warning icon, update and activate buttons,
// then the missing, not-verified and verified image names, then the three state setters. The
// phone's warning icon is `imageWarning`.
const CellSecondInfo::Contact CellSecondInfo::kPhone{&CellSecondInfo::labelPhone_,
                                                     &CellSecondInfo::imagePhone_,
                                                     &CellSecondInfo::imageWarning_,
                                                     &CellSecondInfo::buttonUpdatePhone_,
                                                     &CellSecondInfo::buttonActivatePhone_,
                                                     "icon_phone_red",
                                                     "icon_phone_brown",
                                                     "icon_phone_white",
                                                     &CellSecondInfo::setUINoPhone,
                                                     &CellSecondInfo::setUIInactivePhone,
                                                     &CellSecondInfo::setUIActivePhone};

// Same layout as `kPhone`; the e-mail's warning icon is `imageWarning2`.
const CellSecondInfo::Contact CellSecondInfo::kMail{&CellSecondInfo::labelMail_,
                                                    &CellSecondInfo::imageMail_,
                                                    &CellSecondInfo::imageWarning2_,
                                                    &CellSecondInfo::buttonUpdateMail_,
                                                    &CellSecondInfo::buttonActivateMail_,
                                                    "icon_mail_red",
                                                    "icon_mail_brown",
                                                    "icon_mail_white",
                                                    &CellSecondInfo::setUINoMail,
                                                    &CellSecondInfo::setUIInactiveMail,
                                                    &CellSecondInfo::setUIActiveMail};

// --- Filling -------------------------------------------------------------------------------------

void CellSecondInfo::setDataForCell(bool hideConfirm) {
  const auto user = UserData::getInstance();
  // Must run before `hiddenConfirm` and `showContact`, which only hide controls; without it a
  // reused row would keep controls hidden by an earlier fill.
  resetNoHidden();
  if (auto name = labelName()) {
    // White marks a settled user name; a generated one stays grey until the player sets it.
    name->setTextColor(user->resetUserName()
                           ? platform::ui::Color::whiteColor()
                           : XUtility::getInstance()->colorWithHexString(kGreyText));
    name->setText(user->userName());
  }
  // Comes after `resetNoHidden`, which has just shown the code field and OK button, so `true`
  // hides them again for this fill.
  hiddenConfirm(hideConfirm);
  showContact(kPhone, user->phone(), user->activePhone());
  showContact(kMail, user->email(), user->activeEmail());
}

void CellSecondInfo::resetNoHidden() {
  // A reused row starts from everything shown; each contact then hides what its state lacks.
  // The warning icons are left alone: once hidden they stay hidden.
  platform::ui::setHidden(tfPhoneConfirm(), false);
  platform::ui::setHidden(buttonOK(), false);
  platform::ui::setHidden(buttonActivatePhone(), false);
  platform::ui::setHidden(buttonActivateMail(), false);
  platform::ui::setHidden(buttonUpdatePhone(), false);
  platform::ui::setHidden(buttonUpdateMail(), false);
  platform::ui::setHidden(labelPhone(), false);
  platform::ui::setHidden(labelMail(), false);
}

void CellSecondInfo::hiddenConfirm(bool hidden) {
  platform::ui::setHidden(tfPhoneConfirm(), hidden);
  platform::ui::setHidden(buttonOK(), hidden);
}

// An empty value picks the missing state and leaves the label text as it was, since that state
// hides the label. Otherwise the text is set first, because the other two states only recolour it.
// For example, a non-empty phone with `activePhone()` false sets the text, then calls
// `setUIInactivePhone`. The setters are reached through pointers to virtual members, so a subclass
// override of a state setter is what runs.
void CellSecondInfo::showContact(const Contact& contact, const std::string& value, bool active) {
  if (value.empty()) {
    (this->*contact.setMissing)();
    return;
  }
  if (auto label = (this->*contact.label).lock()) {
    label->setText(value);
  }
  (this->*(active ? contact.setActive : contact.setInactive))();
}

// Missing state: hides the label, the activate button and the warning icon, and shows the update
// button so the player can add the contact. The label's colour is left unchanged.
void CellSecondInfo::setUINo(const Contact& contact) {
  platform::ui::setHidden((this->*contact.label).lock(), true);
  setIcon(contact, contact.missingImage);
  platform::ui::setHidden((this->*contact.update).lock(), false);
  platform::ui::setHidden((this->*contact.activate).lock(), true);
  platform::ui::setHidden((this->*contact.warning).lock(), true);
}

// Not-verified state: grey text, the activate button shown and the update button hidden. The
// warning icon is not touched here.
void CellSecondInfo::setUIInactive(const Contact& contact) {
  if (auto label = (this->*contact.label).lock()) {
    label->setTextColor(XUtility::getInstance()->colorWithHexString(kGreyText));
  }
  setIcon(contact, contact.inactiveImage);
  platform::ui::setHidden((this->*contact.update).lock(), true);
  platform::ui::setHidden((this->*contact.activate).lock(), false);
}

// Verified state: white text, with both buttons and the warning icon hidden.
void CellSecondInfo::setUIActive(const Contact& contact) {
  if (auto label = (this->*contact.label).lock()) {
    label->setTextColor(platform::ui::Color::whiteColor());
  }
  setIcon(contact, contact.activeImage);
  platform::ui::setHidden((this->*contact.update).lock(), true);
  platform::ui::setHidden((this->*contact.activate).lock(), true);
  platform::ui::setHidden((this->*contact.warning).lock(), true);
}

// An unbound icon outlet makes this a no-op. If the image is not found, the miss is logged and the
// empty result is still passed to `setImage`.
void CellSecondInfo::setIcon(const Contact& contact, const char* imageName) {
  auto icon = (this->*contact.icon).lock();
  if (!icon) {
    return;
  }
  auto image = ImageHelper::getImageNamed(imageName);
  if (!image) {
    platform::Log::write(std::string("CellSecondInfo: no image \"") + imageName + "\" in the kit");
  }
  icon->setImage(std::move(image));
}

// --- Actions -------------------------------------------------------------------------------------

void CellSecondInfo::buttonUpdatePhoneClicked(const std::shared_ptr<View>& /*sender*/) {
  // The delegate is held weakly; if the screen is gone, the click does nothing.
  if (auto listener = delegate()) {
    listener->buttonUpdatePhoneDelegate();
  }
}

void CellSecondInfo::buttonUpdateMailClicked(const std::shared_ptr<View>& /*sender*/) {
  if (auto listener = delegate()) {
    listener->buttonUpdateMailDelegate();
  }
}

void CellSecondInfo::buttonActiveMailClicked(const std::shared_ptr<View>& /*sender*/) {
  if (auto listener = delegate()) {
    listener->buttonActiveMailDelegate();
  }
}

// Unlike the other buttons, this one does not go to the delegate; the request is handed to
// `PhoneVerification` together with this cell.
void CellSecondInfo::buttonActivePhoneClicked(const std::shared_ptr<View>& /*sender*/) {
  PhoneVerification::askForCodeFor(selfAs<CellSecondInfo>());
}

void CellSecondInfo::buttonConfirmTextPhone(const std::shared_ptr<View>& /*sender*/) {
  // With the code field unbound, an empty string is sent as the code.
  auto field = tfPhoneConfirm();
  PhoneVerification::sendCodeFor(field ? field->text() : std::string(), selfAs<CellSecondInfo>());
}

// --- Storyboard bindings -------------------------------------------------------------------------

bool CellSecondInfo::connectOutlet(std::string_view name, const std::shared_ptr<View>& view) {
  // Each match returns the result of `assignOutlet`; any name not listed here goes to the base
  // class.
  if (name == "labelName")
    return assignOutlet(labelName_, view);
  if (name == "labelPhone")
    return assignOutlet(labelPhone_, view);
  if (name == "labelMail")
    return assignOutlet(labelMail_, view);
  if (name == "imagePhone")
    return assignOutlet(imagePhone_, view);
  if (name == "imageMail")
    return assignOutlet(imageMail_, view);
  if (name == "imageWarning")
    return assignOutlet(imageWarning_, view);
  if (name == "imageWarning2")
    return assignOutlet(imageWarning2_, view);
  if (name == "buttonUpdatePhone")
    return assignOutlet(buttonUpdatePhone_, view);
  if (name == "buttonActivatePhone")
    return assignOutlet(buttonActivatePhone_, view);
  if (name == "buttonUpdateMail")
    return assignOutlet(buttonUpdateMail_, view);
  if (name == "buttonActivateMail")
    return assignOutlet(buttonActivateMail_, view);
  if (name == "buttonOK")
    return assignOutlet(buttonOK_, view);
  if (name == "tfPhoneConfirm")
    return assignOutlet(tfPhoneConfirm_, view);
  return TableViewCell::connectOutlet(name, view);
}

platform::ui::OutletOwner::Action CellSecondInfo::actionNamed(std::string_view selector) {
  using Handler = void (CellSecondInfo::*)(const std::shared_ptr<View>&);
  // Selector names include the trailing colon and must match exactly.
  static constexpr std::pair<std::string_view, Handler> kActions[] = {
      {"buttonUpdatePhoneClicked:", &CellSecondInfo::buttonUpdatePhoneClicked},
      {"buttonUpdateMailClicked:", &CellSecondInfo::buttonUpdateMailClicked},
      {"buttonActiveMailClicked:", &CellSecondInfo::buttonActiveMailClicked},
      {"buttonActivePhoneClicked:", &CellSecondInfo::buttonActivePhoneClicked},
      {"buttonConfirmTextPhone:", &CellSecondInfo::buttonConfirmTextPhone},
  };
  for (const auto& [name, handler] : kActions) {
    if (name == selector) {
      // The returned action captures the raw `this`, so it may be called only while this cell is
      // alive.
      return [this, handler](const std::shared_ptr<View>& sender) { (this->*handler)(sender); };
    }
  }
  // A selector not in the table falls back to the base class.
  return TableViewCell::actionNamed(selector);
}

}  // namespace orvek
