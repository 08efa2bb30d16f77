/*
 * Drives the register-or-update form row: ten text fields with their captions, a terms check box,
 * and confirm, back, quit and close actions. awakeFromNib styles the controls, gives each field
 * its placeholder, padding and this cell as delegate, and puts date pickers on the two date
 * fields. setDataForCell then fills the fields from a dictionary in register or update mode. Each
 * finished edit copies every field and the check state into dict_ and hands it to the delegate.
 * kFields drives every loop over the fields.
 */
#include "View/Screen/CellRegisterHorizotal.h"

#include <string_view>
#include <utility>

#include "Data/SDKConfig.h"
#include "Data/UserData.h"
#include "Utility/GoogleAnalytics/DictionaryHelper.h"
#include "Utility/XUtility.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Application.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/OutletBinding.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace orvek {

namespace {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Label;
using platform::ui::TextField;
using platform::ui::View;

// Skips a null view, so an outlet missing from the layout is simply ignored.
void hideView(const std::shared_ptr<View>& view, bool hidden) {
  if (view) {
    view->setHidden(hidden);
  }
}

// A missing key empties the field instead of leaving an earlier fill's text; a present value goes
// through XUtility::setDefaultIfNull.
void setText(const std::shared_ptr<TextField>& field, const platform::Dictionary& dict,
             const char* key) {
  if (!field) {
    return;
  }
  const auto found = dict.find(key);
  field->setText(found == dict.end() ? std::string() : XUtility::setDefaultIfNull(found->second));
}

// The same lookup as setText, but it returns the text for the fixed labels; a missing key gives an
// empty string.
std::string textOf(const platform::Dictionary& dict, const char* key) {
  const auto found = dict.find(key);
  return found == dict.end() ? std::string() : XUtility::setDefaultIfNull(found->second);
}

// Rounds and clips the button; a null one is skipped.
void roundButton(const std::shared_ptr<Button>& button, double radius) {
  if (button) {
    button->layer().cornerRadius = radius;
    button->layer().masksToBounds = true;
    button->setClipsToBounds(true);
  }
}

}  // namespace

// This order is the order of every field loop: placeholders, padding, filling, clearing and the
// dictionary hand-over. Each entry's key is the dictionary key that the field is read from and
// written to.
const CellRegisterHorizotal::FieldKey CellRegisterHorizotal::kFields[10] = {
    {&CellRegisterHorizotal::tfUsername_, kLoginName, "Từ 5-15 ký tự"},
    {&CellRegisterHorizotal::tfPassword_, kPassword, "Mật khẩu từ 5-15 ký tự"},
    {&CellRegisterHorizotal::tfConfirmPass_, kConfirmPass, "Vui lòng nhập lại mật khẩu"},
    {&CellRegisterHorizotal::tfEmail_, kEmail, "Nhập email của bạn"},
    {&CellRegisterHorizotal::tfPhoneNumber_, kPhone, "Nhập số điện thoại của bạn"},
    {&CellRegisterHorizotal::tfAddress_, kAddress, "Vui lòng nhập địa chỉ"},
    {&CellRegisterHorizotal::tfDateOfBirth_, kBirthday, "Nhập ngày sinh của bạn"},
    {&CellRegisterHorizotal::tfCMND_, kCmnd, "Nhập số chứng minh thư"},
    {&CellRegisterHorizotal::tfPlaceCMND_, kLocationCmnd, "Nhập nơi cấp"},
    {&CellRegisterHorizotal::tfDateCMND_, kTimeCmnd, "DD/MM/YYYY"},
};

// A shared pointer to this cell; it serves as the fields' delegate and keeps the cell alive across
// listener calls.
std::shared_ptr<CellRegisterHorizotal> CellRegisterHorizotal::self() {
  return selfAs<CellRegisterHorizotal>();
}

// --- Load ----------------------------------------------------------------------------------------

void CellRegisterHorizotal::awakeFromNib() {
  TableViewCell::awakeFromNib();
  // The trade switch decides, once, whether the footer and the terms show at all.
  const bool showExtras = SDKConfig::getInstance()->isHiddenTradeButton();
  // With the switch on, all five views show; with it off, all are hidden. Each is wrapped as a
  // View pointer so that one list can hold the mixed types.
  for (const std::shared_ptr<View>& view :
       {viewFooter(), std::shared_ptr<View>(labelCopyright()),
        std::shared_ptr<View>(labelHotline()), std::shared_ptr<View>(buttonCheck()),
        std::shared_ptr<View>(labelTermAndCondition())}) {
    hideView(view, !showExtras);
  }
  styleControls();
  // The two password fields start empty, whatever text the layout holds.
  for (const auto& field : {tfPassword(), tfConfirmPass()}) {
    if (field) {
      field->setText("");
    }
  }
  // Every field reports to this cell, which is how textFieldShouldReturn and
  // textFieldDidEndEditing below receive their events.
  const auto delegate = std::static_pointer_cast<TextFieldDelegate>(self());
  for (const FieldKey& entry : kFields) {
    auto field = (this->*entry.field).lock();
    // A field missing from the layout is skipped; the rest are still set up.
    if (!field) {
      continue;
    }
    field->setPlaceholder(entry.placeholder);
    field->setDelegate(delegate);
    // An empty view before the text keeps it off the field's rounded edge.
    field->setLeftView(std::make_shared<View>(platform::ui::Rect(0, 0, 15, 10)));
    field->setLeftViewMode(platform::ui::TextFieldViewMode::Always);
  }
  makeDatePickers();
  // dict_ starts empty and fills only when a field's editing ends.
  dict_.clear();
}

void CellRegisterHorizotal::styleControls() {
  const bool pad = platform::Device::current().isPad();
  // Pad buttons take a radius of 15 and phone buttons a radius of 5.
  const double buttonRadius = pad ? 15 : 5;
  roundButton(buttonAccept(), buttonRadius);
  if (auto quit = buttonQuit()) {
    roundButton(quit, buttonRadius);
    // Only the quit button gets the one-point gray border and the gray shadow.
    quit->layer().borderWidth = 1;
    quit->layer().borderColor = Color::gray();
    quit->layer().shadowColor = Color::gray();
    quit->layer().shadowRadius = 3;
  }
  if (!pad) {
    // On a phone the fields keep the look the layout gives them.
    return;
  }
  for (const FieldKey& entry : kFields) {
    if (auto field = (this->*entry.field).lock()) {
      // On a pad every field gets a 20-point corner and a half-point border.
      field->layer().cornerRadius = 20;
      field->layer().borderWidth = 0.5;
    }
  }
}

// Each of the two date fields gets its own picker, set as its input view, limited to dates up to
// now.
void CellRegisterHorizotal::makeDatePickers() {
  for (const auto& field : {tfDateOfBirth(), tfDateCMND()}) {
    if (!field) {
      continue;
    }
    auto picker = std::make_shared<platform::ui::DatePicker>();
    picker->setDatePickerMode(platform::ui::DatePickerMode::Date);
    picker->setBackgroundColor(Color::whiteColor());
    // Nobody is born, nor gets a card, in the future.
    picker->setMaximumDate(platform::Date::now());
    // Weak captures: the picker keeps this action, so capturing the picker or its field strongly
    // could keep them alive in a cycle.
    std::weak_ptr<TextField> weakField = field;
    std::weak_ptr<platform::ui::DatePicker> weakPicker = picker;
    // The field shows the date at once; the dictionary takes it when the field's editing ends.
    picker->addAction(
        [weakField, weakPicker](const std::shared_ptr<View>&) {
          auto target = weakField.lock();
          auto source = weakPicker.lock();
          if (target && source) {
            target->setText(platform::DateFormatter(kDateFormat).stringFromDate(source->date()));
          }
        },
        platform::ui::ControlEvent::ValueChanged);
    field->setInputView(picker);
  }
}

// --- Fill ----------------------------------------------------------------------------------------

void CellRegisterHorizotal::setDataForCell(const platform::Dictionary& dict, bool andView) {
  // The terms tap is attached on the first fill only; later fills just turn interaction back on.
  enableTermsTap();
  isRegister_ = andView;
  // Register mode: the four update-only labels stay hidden, and the user name and the phone fill
  // their fields directly.
  if (andView) {
    if (auto header = labelHeader()) {
      header->setText(kRegisterTitle);
    }
    for (const std::shared_ptr<Label>& label :
         {labelEmail(), labelUsername(), labelPhoneNumber(), labelAlertUserName()}) {
      hideView(label, true);
    }
    setText(tfUsername(), dict, kLoginName);
    setText(tfPhoneNumber(), dict, kPhone);
  } else {
    fillUpdateMode(dict);
  }
  // The rest in both modes, hidden fields too: the hand-over reads every field. The user name
  // and the phone were settled above, by mode.
  for (const FieldKey& entry : kFields) {
    const std::string_view key = entry.key;
    // Example: an email value in the dict fills the email field, and a dict without that key
    // empties it.
    if (key != kLoginName && key != kPhone) {
      setText((this->*entry.field).lock(), dict, entry.key);
    }
  }
  // The box is ticked only when the key is present and true; a missing key unticks it, even on a
  // reused cell.
  const auto check = dict.find(kCheckbox);
  isCheck_ = check != dict.end() && check->second.boolValue();
  // This also enables or disables the accept button to match the box.
  setUiForCheckButton();
}

// Update mode: the user name, the e-mail and the phone each show either as an editable field or as
// a fixed label, chosen by the UserData flags.
void CellRegisterHorizotal::fillUpdateMode(const platform::Dictionary& dict) {
  if (auto header = labelHeader()) {
    header->setText(kUpdateTitle);
  }
  for (const std::shared_ptr<Label>& label :
       {labelEmail(), labelUsername(), labelPhoneNumber(), labelAlertUserName()}) {
    hideView(label, false);
  }
  const auto user = UserData::getInstance();
  // A value the player can no longer change shows as a fixed label instead of a field; one that
  // can still change shows its field, whatever an earlier fill of this cell showed.
  if (user->resetUserName()) {
    // The username label was unhidden just above, so here it carries the fixed name.
    hideView(tfUsername(), true);
    hideView(labelAlertUserName(), true);
    if (auto caption = labelUser()) {
      caption->setText(kFixedUserNameCaption);
    }
    if (auto label = labelUsername()) {
      label->setText(textOf(dict, kLoginName));
    }
  } else {
    hideView(tfUsername(), false);
    setText(tfUsername(), dict, kLoginName);
    hideView(labelUsername(), true);
  }
  if (user->activeEmail()) {
    hideView(tfEmail(), true);
    if (auto label = labelEmail()) {
      label->setText(textOf(dict, kEmail));
    }
  } else {
    // The e-mail field is not filled here: the shared loop in setDataForCell fills it, while the
    // user name and the phone, which that loop skips, are filled in this method.
    hideView(tfEmail(), false);
    hideView(labelEmail(), true);
  }
  if (user->activePhone()) {
    hideView(tfPhoneNumber(), true);
    if (auto label = labelPhoneNumber()) {
      label->setText(textOf(dict, kPhone));
    }
  } else {
    hideView(tfPhoneNumber(), false);
    setText(tfPhoneNumber(), dict, kPhone);
    hideView(labelPhoneNumber(), true);
  }
  if (!user->CMND().empty()) {
    // The record's number, not the form's: once issued it is the server's to tell.
    hideView(tfCMND(), true);
    if (auto label = labelCmnd()) {
      label->setHidden(false);
      label->setText(user->CMND());
    }
  }
  // The caption asks for a change when the record already holds a password, and for an entry
  // otherwise.
  setPasswordCaption(!user->password().empty());
}

void CellRegisterHorizotal::setPasswordCaption(bool hasPassword) {
  auto caption = labelPassword();
  if (!caption) {
    return;
  }
  platform::ui::AttributedString text(hasPassword ? kChangePasswordCaption : kEnterPasswordCaption);
  const std::size_t length = text.length();
  // The first character is red and the rest take kPasswordCaptionColor. Example: a 10-character
  // caption gets red on {0, 1} and the hex colour on {1, 9}.
  text.addForegroundColor(Color::redColor(), {0, 1});
  text.addForegroundColor(XUtility::getInstance()->colorWithHexString(kPasswordCaptionColor),
                          {1, length - 1});
  caption->setAttributedText(std::move(text));
}

void CellRegisterHorizotal::enableTermsTap() {
  auto label = labelTermAndCondition();
  if (!label) {
    return;
  }
  label->setUserInteractionEnabled(true);
  // One recognizer per cell, so a second fill does not stack another tap.
  if (termsTap_) {
    return;
  }
  // termsTap_ holds the handler, so capturing the cell strongly would make a cycle; the listener
  // is asked only while the cell still exists.
  std::weak_ptr<CellRegisterHorizotal> weak = self();
  termsTap_ = std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](const std::shared_ptr<platform::ui::GestureRecognizer>&) {
        auto strong = weak.lock();
        if (auto listener = strong ? strong->delegate() : nullptr) {
          listener->openTerms();
        }
      });
  label->addGestureRecognizer(termsTap_);
}

// --- Check box -----------------------------------------------------------------------------------

void CellRegisterHorizotal::setUiForCheckButton() {
  // The box image follows isCheck_.
  if (auto box = buttonCheck()) {
    box->setBackgroundImage(
        XUtility::getInstance()->getImage(isCheck_ ? kCheckedImage : kUncheckedImage));
  }
  auto accept = buttonAccept();
  if (!accept) {
    return;
  }
  // Accept is enabled only while the box is ticked; unticked, it is also grayed.
  if (isCheck_) {
    accept->setEnabled(true);
  } else {
    accept->setTitleColor(Color::gray());
    accept->setEnabled(false);
  }
}

void CellRegisterHorizotal::onBtnCheckClicked(const std::shared_ptr<View>& /*sender*/) {
  // Toggles and redraws; dict_ picks up the new state only at the next end of editing.
  isCheck_ = !isCheck_;
  setUiForCheckButton();
}

// --- Buttons -------------------------------------------------------------------------------------

void CellRegisterHorizotal::afterEndingEditing(void (CellRegisterHorizotalDelegate::*then)()) {
  // The listener may close the screen and release this cell while it handles the call.
  const auto keepAlive = self();
  contentView()->endEditing(true);
  // The listener method arrives as a member pointer, so each button only names which call it
  // triggers.
  if (auto listener = delegate()) {
    ((*listener).*then)();
  }
}

void CellRegisterHorizotal::onBtnConfirmClicked(const std::shared_ptr<View>& /*sender*/) {
  afterEndingEditing(&CellRegisterHorizotalDelegate::onConfirmClicked);
}

void CellRegisterHorizotal::onBtnBackClicked(const std::shared_ptr<View>& /*sender*/) {
  afterEndingEditing(&CellRegisterHorizotalDelegate::onBtnBackClicked);
}

void CellRegisterHorizotal::onBtnQuitClicked(const std::shared_ptr<View>& /*sender*/) {
  // Quit reports the same listener call as back.
  afterEndingEditing(&CellRegisterHorizotalDelegate::onBtnBackClicked);
}

void CellRegisterHorizotal::closeView(const std::shared_ptr<View>& /*sender*/) {
  afterEndingEditing(&CellRegisterHorizotalDelegate::closeButtonClicked);
}

void CellRegisterHorizotal::openURL() {
  // Opens the configured terms address, and does nothing when the address is empty; the tap on the
  // terms label goes to the listener's openTerms instead.
  const std::string& url = SDKConfig::getInstance()->urlTerms();
  if (!url.empty()) {
    platform::ui::Application::shared().openURL(url);
  }
}

void CellRegisterHorizotal::clearTextField() {
  // Empties all ten fields; dict_ and the check box are left as they are.
  for (const FieldKey& entry : kFields) {
    if (auto field = (this->*entry.field).lock()) {
      field->setText("");
    }
  }
}

// --- Text fields ---------------------------------------------------------------------------------

bool CellRegisterHorizotal::textFieldShouldReturn(const std::shared_ptr<TextField>& textField) {
  if (textField) {
    // Return resigns the field and never moves focus to the next one.
    textField->resignFirstResponder();
  }
  return true;
}

void CellRegisterHorizotal::initDefaultValue() {
  // From here on every field reads as a text, the empty one included.
  for (const FieldKey& entry : kFields) {
    auto field = (this->*entry.field).lock();
    if (field && field->text().empty()) {
      field->setText("");
    }
  }
}

void CellRegisterHorizotal::textFieldDidEndEditing(const std::shared_ptr<TextField>& /*field*/) {
  // The end of any one field's editing rebuilds the whole dictionary, not just that field's key.
  initDefaultValue();
  for (const FieldKey& entry : kFields) {
    auto field = (this->*entry.field).lock();
    // A field missing from the layout still passes its key, with an empty Value.
    DictionaryHelper::setCustomObject(
        dict_, field ? platform::Value(field->text()) : platform::Value(), entry.key);
  }
  // The check state goes along under kCheckbox, which setDataForCell reads back on the next fill.
  dict_.insert_or_assign(kCheckbox, platform::Value(isCheck_));
  // The listener may keep or replace its copy; it never sees later edits through it.
  const auto keepAlive = self();
  if (auto listener = delegate()) {
    listener->sendBackDataFromTF(dict_);
  }
}

// --- Bindings ------------------------------------------------------------------------------------

bool CellRegisterHorizotal::connectOutlet(std::string_view name,
                                          const std::shared_ptr<View>& view) {
  using Cell = CellRegisterHorizotal;
  // Each storyboard name binds the member of the same name; any name not listed falls to the table
  // cell.
  static constexpr platform::ui::OutletEntry<CellRegisterHorizotal> kOutlets[] = {
      {"labelHeader", &platform::ui::bindOutlet<&Cell::labelHeader_>},
      {"tfUsername", &platform::ui::bindOutlet<&Cell::tfUsername_>},
      {"labelUsername", &platform::ui::bindOutlet<&Cell::labelUsername_>},
      {"labelUser", &platform::ui::bindOutlet<&Cell::labelUser_>},
      {"labelAlertUserName", &platform::ui::bindOutlet<&Cell::labelAlertUserName_>},
      {"tfPassword", &platform::ui::bindOutlet<&Cell::tfPassword_>},
      {"labelPassword", &platform::ui::bindOutlet<&Cell::labelPassword_>},
      {"tfConfirmPass", &platform::ui::bindOutlet<&Cell::tfConfirmPass_>},
      {"tfEmail", &platform::ui::bindOutlet<&Cell::tfEmail_>},
      {"labelEmail", &platform::ui::bindOutlet<&Cell::labelEmail_>},
      {"tfPhoneNumber", &platform::ui::bindOutlet<&Cell::tfPhoneNumber_>},
      {"labelPhoneNumber", &platform::ui::bindOutlet<&Cell::labelPhoneNumber_>},
      {"tfAddress", &platform::ui::bindOutlet<&Cell::tfAddress_>},
      {"tfDateOfBirth", &platform::ui::bindOutlet<&Cell::tfDateOfBirth_>},
      {"tfCMND", &platform::ui::bindOutlet<&Cell::tfCMND_>},
      {"labelCmnd", &platform::ui::bindOutlet<&Cell::labelCmnd_>},
      {"tfPlaceCMND", &platform::ui::bindOutlet<&Cell::tfPlaceCMND_>},
      {"tfDateCMND", &platform::ui::bindOutlet<&Cell::tfDateCMND_>},
      {"buttonCheck", &platform::ui::bindOutlet<&Cell::buttonCheck_>},
      {"labelTermAndCondition", &platform::ui::bindOutlet<&Cell::labelTermAndCondition_>},
      {"buttonAccept", &platform::ui::bindOutlet<&Cell::buttonAccept_>},
      {"buttonQuit", &platform::ui::bindOutlet<&Cell::buttonQuit_>},
      {"viewFooter", &platform::ui::bindOutlet<&Cell::viewFooter_>},
      {"labelCopyright", &platform::ui::bindOutlet<&Cell::labelCopyright_>},
      {"labelHotline", &platform::ui::bindOutlet<&Cell::labelHotline_>},
  };
  if (const auto bound = platform::ui::connectFromTable(*this, name, view, kOutlets)) {
    return *bound;
  }
  return TableViewCell::connectOutlet(name, view);
}

platform::ui::OutletOwner::Action CellRegisterHorizotal::actionNamed(std::string_view selector) {
  // The trailing colon marks a selector that takes the sender.
  static constexpr platform::ui::ActionEntry<CellRegisterHorizotal> kActions[] = {
      {"onBtnConfirmClicked:", &CellRegisterHorizotal::onBtnConfirmClicked},
      {"onBtnBackClicked:", &CellRegisterHorizotal::onBtnBackClicked},
      {"onBtnQuitClicked:", &CellRegisterHorizotal::onBtnQuitClicked},
      {"closeView:", &CellRegisterHorizotal::closeView},
      {"onBtnCheckClicked:", &CellRegisterHorizotal::onBtnCheckClicked},
  };
  if (auto action = platform::ui::actionFromTable(*this, selector, kActions)) {
    return action;
  }
  return TableViewCell::actionNamed(selector);
}

}  // namespace orvek
