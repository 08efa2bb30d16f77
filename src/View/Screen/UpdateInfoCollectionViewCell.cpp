/*
 * Fills a profile edit form from a dictionary and the logged-in user's record, and reports every
 * field's text back to a listener. The kFields table ties each weak text-field member to its form
 * key and placeholder, so placeholders, delegate wiring, filling and reporting all walk the same
 * ten entries. setDataForCell resets the cell for reuse, then decides per user flag whether user
 * name, email and phone appear as editable fields or as fixed labels. Each end of editing, and the
 * update button, rebuild dict_ from all ten fields and pass it to the delegate. Date picker
 * changes only write formatted text into their field.
 */
#include "View/Screen/UpdateInfoCollectionViewCell.h"

#include <utility>

#include "Data/UserData.h"
#include "Utility/GoogleAnalytics/DictionaryHelper.h"
#include "Utility/XUtility.h"
#include "View/Screen/CellRegisterHorizotal.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Device.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/OutletBinding.h"

namespace orvek {

namespace {

using platform::ui::TextField;
using platform::ui::View;
using Form = CellRegisterHorizotal;

// Point size used on iPad for fixed-value labels and for the password title.
constexpr double kPadFontSize = 20;

// The dictionary's text under `key`; "" for a missing or empty one.
std::string textOf(const platform::Dictionary& dict, const char* key) {
  const auto found = dict.find(key);
  return found == dict.end() ? std::string() : XUtility::setDefaultIfNull(found->second);
}

}  // namespace

// Order here is the order of every loop over the fields; a field whose outlet is unbound is
// skipped when filling and reported as an empty Value when saving.
const UpdateInfoCollectionViewCell::Field UpdateInfoCollectionViewCell::kFields[10] = {
    {&UpdateInfoCollectionViewCell::tfUsername_, Form::kLoginName, "Từ 5-15 ký tự"},
    {&UpdateInfoCollectionViewCell::tfPassword_, Form::kPassword, "Mật khẩu từ 5-15 ký tự"},
    {&UpdateInfoCollectionViewCell::tfConfirmPass_, Form::kConfirmPass,
     "Vui lòng nhập lại mật khẩu"},
    {&UpdateInfoCollectionViewCell::tfEmail_, Form::kEmail, "Nhập email của bạn"},
    {&UpdateInfoCollectionViewCell::tfPhoneNumber_, Form::kPhone, "Nhập số điện thoại của bạn"},
    {&UpdateInfoCollectionViewCell::tfAddress_, Form::kAddress, "Vui lòng nhập địa chỉ"},
    {&UpdateInfoCollectionViewCell::tfDateOfBirth_, Form::kBirthday, "Nhập ngày sinh của bạn"},
    {&UpdateInfoCollectionViewCell::tfCMND_, Form::kCmnd, "Nhập số chứng minh thư"},
    {&UpdateInfoCollectionViewCell::tfPlaceCMND_, Form::kLocationCmnd, "Nhập nơi cấp"},
    {&UpdateInfoCollectionViewCell::tfDateCMND_, Form::kTimeCmnd, "DD/MM/YYYY"},
};

// Shared handle to this cell, used as text-field delegate and picker target, and held across
// listener calls to keep the cell alive.
std::shared_ptr<UpdateInfoCollectionViewCell> UpdateInfoCollectionViewCell::self() {
  return selfAs<UpdateInfoCollectionViewCell>();
}

// --- Fill ----------------------------------------------------------------------------------------

void UpdateInfoCollectionViewCell::setDataForCell(const platform::Dictionary& dict) {
  layoutIfNeeded();
  // Password fields are emptied on every fill, so a reused cell never shows an earlier entry; the
  // last loop refills them only if `dict` has those keys.
  for (const auto& field : {tfPassword(), tfConfirmPass()}) {
    if (field) {
      field->setText("");
    }
  }
  if (auto button = buttonUpdate()) {
    // Radius 15 on iPad, 5 elsewhere; masking and clipping make the content follow the rounded
    // corners.
    button->layer().cornerRadius = platform::Device::current().isPad() ? 15 : 5;
    button->layer().masksToBounds = true;
    button->setClipsToBounds(true);
  }
  // Placeholders are set before greyPlaceholders runs, which then colours them.
  for (const Field& entry : kFields) {
    if (auto field = (this->*entry.field).lock()) {
      field->setPlaceholder(entry.placeholder);
    }
  }
  makeDatePickers();
  greyPlaceholders();
  // Emptied so a reused cell holds no keys from its previous fill; the next saveChangedData
  // rewrites all ten.
  dict_.clear();
  const auto delegate = std::static_pointer_cast<TextFieldDelegate>(self());
  for (const Field& entry : kFields) {
    if (auto field = (this->*entry.field).lock()) {
      field->setDelegate(delegate);
    }
  }
  // All four labels start visible on each fill; showFixedOrEditable below hides whichever of a
  // label or field is not used.
  for (const LabelPtr& label :
       {labelEmail(), labelUsername(), labelPhoneNumber(), labelAlertUserName()}) {
    platform::ui::setHidden(label, false);
  }
  const auto user = UserData::getInstance();
  // With resetUserName true the field is hidden and the label shows the dict's login name in the
  // fixed colour; with false the field shows it and the label is hidden.
  showFixedOrEditable(user->resetUserName(), tfUsername(), labelUsername(),
                      textOf(dict, Form::kLoginName));
  if (user->resetUserName()) {
    // The hint about choosing a user name has nothing left to say.
    platform::ui::setHidden(labelAlertUserName(), true);
  }
  showFixedOrEditable(user->activeEmail(), tfEmail(), labelEmail(), textOf(dict, Form::kEmail));
  showFixedOrEditable(user->activePhone(), tfPhoneNumber(), labelPhoneNumber(),
                      textOf(dict, Form::kPhone));
  // The CMND field is still filled from `dict` by the last loop, so a save reports the dict's
  // value even while the field is hidden.
  if (!user->CMND().empty()) {
    // The record's number, not the form's: once issued it is the server's to tell.
    platform::ui::setHidden(tfCMND(), true);
    if (auto label = labelCmnd()) {
      label->setHidden(false);
      label->setText(user->CMND());
    }
  }
  setPasswordTitle();
  for (const Field& entry : kFields) {
    const std::string_view key = entry.key;
    // These two were already written by showFixedOrEditable; email is not skipped and so gets the
    // same text a second time.
    if (key == Form::kLoginName || key == Form::kPhone) {
      continue;
    }
    if (auto field = (this->*entry.field).lock()) {
      field->setText(textOf(dict, entry.key));
    }
  }
}

// Builds a fresh picker for each present date field on every call, so each fill replaces the
// field's previous input view.
void UpdateInfoCollectionViewCell::makeDatePickers() {
  struct PickerFor {
    TextFieldPtr field;
    void (UpdateInfoCollectionViewCell::*action)(const std::shared_ptr<View>&);
  };
  // The handlers' names are crossed with the fields they serve; each writes its own picker's
  // field.
  const PickerFor pickers[] = {
      {tfDateOfBirth(), &UpdateInfoCollectionViewCell::onDatePickerValueCMNDChanged},
      {tfDateCMND(), &UpdateInfoCollectionViewCell::onDatePickerValueBirthDayChanged},
  };
  // Nobody is born, nor gets a card, after the form was opened.
  const platform::Date latest = platform::Date::now();
  for (const PickerFor& entry : pickers) {
    if (!entry.field) {
      continue;
    }
    auto picker = std::make_shared<platform::ui::DatePicker>();
    picker->setDatePickerMode(platform::ui::DatePickerMode::Date);
    picker->setMaximumDate(latest);
    // The member-function pointer is called on self() whenever the picker's value changes, with
    // the picker as sender.
    picker->addTarget(self(), entry.action, platform::ui::ControlEvent::ValueChanged);
    entry.field->setInputView(picker);
  }
}

// Only text fields that are direct subviews of contentView are reached; fields nested deeper keep
// their default placeholder colour.
void UpdateInfoCollectionViewCell::greyPlaceholders() {
  const auto grey = XUtility::getInstance()->colorWithHexString(kPlaceholderColor);
  for (const auto& view : contentView()->subviews()) {
    if (auto field = std::dynamic_pointer_cast<TextField>(view)) {
      field->setPlaceholderColor(grey);
    }
  }
}

// Either view may be null; whichever is present is shown or hidden to match `fixed`.
void UpdateInfoCollectionViewCell::showFixedOrEditable(bool fixed, const TextFieldPtr& field,
                                                       const LabelPtr& label,
                                                       const std::string& value) {
  if (fixed) {
    platform::ui::setHidden(field, true);
    if (label) {
      label->setText(value);
      styleFixedLabel(label);
    }
    return;
  }
  if (field) {
    field->setHidden(false);
    field->setText(value);
  }
  platform::ui::setHidden(label, true);
}

// `label` is dereferenced, so callers pass a non-null label.
void UpdateInfoCollectionViewCell::styleFixedLabel(const LabelPtr& label) {
  label->setTextColor(XUtility::getInstance()->colorWithHexString(kFixedValueColor));
  if (platform::Device::current().isPad()) {
    label->setFont(label->font().withSize(kPadFontSize));
  }
}

// The title depends on whether the user record holds a password: a non-empty one gives the
// change-password title, an empty one the enter-password title.
void UpdateInfoCollectionViewCell::setPasswordTitle() {
  auto title = labelPassword();
  if (!title) {
    return;
  }
  const bool hasPassword = !UserData::getInstance()->password().empty();
  platform::ui::AttributedString text(hasPassword ? kChangePasswordTitle : kEnterPasswordTitle);
  // A range from 0 over the full length, so colour and font cover the whole title.
  const platform::ui::TextRange whole{0, text.length()};
  text.addForegroundColor(XUtility::getInstance()->colorWithHexString(kFixedValueColor), whole);
  if (platform::Device::current().isPad()) {
    text.addFont(platform::ui::Font::systemFont(kPadFontSize), whole);
  }
  title->setAttributedText(std::move(text));
}

// --- Dates ---------------------------------------------------------------------------------------

void UpdateInfoCollectionViewCell::writeDate(const TextFieldPtr& field,
                                             const std::shared_ptr<View>& picker) {
  // A sender that is not a DatePicker, or a missing field, writes nothing.
  auto source = std::dynamic_pointer_cast<platform::ui::DatePicker>(picker);
  if (field && source) {
    // The field reports the date through its end of editing, like a typed value.
    field->setText(platform::DateFormatter(Form::kDateFormat).stringFromDate(source->date()));
  }
}

void UpdateInfoCollectionViewCell::onDatePickerValueCMNDChanged(
    const std::shared_ptr<View>& sender) {
  writeDate(tfDateOfBirth(), sender);
}

void UpdateInfoCollectionViewCell::onDatePickerValueBirthDayChanged(
    const std::shared_ptr<View>& sender) {
  writeDate(tfDateCMND(), sender);
}

// --- Reports -------------------------------------------------------------------------------------

void UpdateInfoCollectionViewCell::saveChangedData() {
  // Every entry writes its key, so after a save dict_ holds all ten keys, whether or not the
  // fields were edited.
  for (const Field& entry : kFields) {
    auto field = (this->*entry.field).lock();
    DictionaryHelper::setCustomObject(
        dict_, field ? platform::Value(field->text()) : platform::Value(), entry.key);
  }
  // The listener may reload the content, and so release this cell, while it handles the call.
  const auto keepAlive = self();
  // The delegate is weak; with no listener left, dict_ is still rebuilt but nothing is reported.
  if (auto listener = delegate()) {
    listener->sendBackDataFromTF(dict_);
  }
}

// Any field's end of editing reports the whole form, which is why the argument is ignored.
void UpdateInfoCollectionViewCell::textFieldDidEndEditing(const TextFieldPtr& /*textField*/) {
  saveChangedData();
}

void UpdateInfoCollectionViewCell::UpdateButtonClicked(const std::shared_ptr<View>& /*sender*/) {
  // Held across both calls; saving first gives the listener the latest values before
  // onConfirmClicked runs.
  const auto keepAlive = self();
  saveChangedData();
  if (auto listener = delegate()) {
    listener->onConfirmClicked();
  }
}

// Forwards only; the fields are not saved before signing out.
void UpdateInfoCollectionViewCell::BtnSignOutUpdateScreen(const std::shared_ptr<View>& /*sender*/) {
  if (auto listener = delegate()) {
    listener->buttonSignOut1Delegate();
  }
}

// --- Storyboard bindings -------------------------------------------------------------------------

bool UpdateInfoCollectionViewCell::connectOutlet(std::string_view name,
                                                 const std::shared_ptr<View>& view) {
  using Cell = UpdateInfoCollectionViewCell;
  using platform::ui::bindOutlet;
  // Maps storyboard outlet names to the weak members; connectFromTable yields a value only for a
  // listed name, and other names go to the base class.
  static constexpr platform::ui::OutletEntry<Cell> kOutlets[] = {
      {"tfUsername", &bindOutlet<&Cell::tfUsername_>},
      {"tfPassword", &bindOutlet<&Cell::tfPassword_>},
      {"tfConfirmPass", &bindOutlet<&Cell::tfConfirmPass_>},
      {"tfEmail", &bindOutlet<&Cell::tfEmail_>},
      {"tfPhoneNumber", &bindOutlet<&Cell::tfPhoneNumber_>},
      {"tfAddress", &bindOutlet<&Cell::tfAddress_>},
      {"tfDateOfBirth", &bindOutlet<&Cell::tfDateOfBirth_>},
      {"tfCMND", &bindOutlet<&Cell::tfCMND_>},
      {"tfPlaceCMND", &bindOutlet<&Cell::tfPlaceCMND_>},
      {"tfDateCMND", &bindOutlet<&Cell::tfDateCMND_>},
      {"labelUsername", &bindOutlet<&Cell::labelUsername_>},
      {"labelEmail", &bindOutlet<&Cell::labelEmail_>},
      {"labelPhoneNumber", &bindOutlet<&Cell::labelPhoneNumber_>},
      {"labelCmnd", &bindOutlet<&Cell::labelCmnd_>},
      {"labelAlertUserName", &bindOutlet<&Cell::labelAlertUserName_>},
      {"labelPassword", &bindOutlet<&Cell::labelPassword_>},
      {"buttonUpdate", &bindOutlet<&Cell::buttonUpdate_>},
      {"BtnSignOutUpdateScreen", &bindOutlet<&Cell::BtnSignOutUpdateScreen_>},
  };
  if (const auto bound = platform::ui::connectFromTable(*this, name, view, kOutlets)) {
    return *bound;
  }
  return CollectionViewCell::connectOutlet(name, view);
}

platform::ui::OutletOwner::Action UpdateInfoCollectionViewCell::actionNamed(
    std::string_view selector) {
  using Cell = UpdateInfoCollectionViewCell;
  // Selector names carry the trailing colon; an unlisted selector falls through to the base class.
  static constexpr platform::ui::ActionEntry<Cell> kActions[] = {
      {"UpdateButtonClicked:", &Cell::UpdateButtonClicked},
      {"BtnSignOutUpdateScreen:", &Cell::BtnSignOutUpdateScreen},
  };
  if (auto action = platform::ui::actionFromTable(*this, selector, kActions)) {
    return action;
  }
  return CollectionViewCell::actionNamed(selector);
}

}  // namespace orvek
