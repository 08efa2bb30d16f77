/*
 * Runs the support screen's purchase-problem cell. On load it hands its six text fields, each
 * paired with a dictionary key, to a SupportForm, and every editing end writes the field back into
 * the form's dictionary. The screen restarts the form through setDataForCell, and the send and
 * game-tab buttons end editing first so the dictionary is current, then pass it to the listener.
 * Outlets and actions are found through fixed tables that fall back to TableViewCell.
 */
#include "View/Screen/CellAssistanceGoldError.h"

#include <utility>

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/OutletBinding.h"

namespace orvek {

using platform::ui::View;

std::shared_ptr<CellAssistanceGoldError> CellAssistanceGoldError::self() {
  return selfAs<CellAssistanceGoldError>();
}

// Reads the outlets through their weak pointers, so it must run after the storyboard has bound
// them; an unbound outlet is passed as null.
void CellAssistanceGoldError::attachForm() {
  form_.attach({{tfServer(), SupportForm::kServer},
                {tfTimeCharge(), SupportForm::kTimeError},
                {tfUserName(), SupportForm::kCharacter},
                {tfTypeCharge(), SupportForm::kPurchaseType},
                {tfPhoneNumber(), SupportForm::kContact},
                {tfCodeTrade(), SupportForm::kTransactionId}},
               tfTimeCharge());
}

void CellAssistanceGoldError::awakeFromNib() {
  TableViewCell::awakeFromNib();
  contentView()->setBackgroundColor(platform::ui::Color::clear());
  // Fields are attached before the remaining form calls, which take no fields themselves and so
  // work on what was attached here.
  attachForm();
  // One shared pointer to this cell serves as the fields' input delegate and as the date picker's
  // target, whose changes come back to onDatePickerValueDateChanged.
  const auto cell = self();
  form_.setInputDelegates(cell);
  form_.makeDatePicker(platform::ui::DatePickerMode::Date, cell,
                       &CellAssistanceGoldError::onDatePickerValueDateChanged);
  form_.padFields();
  form_.setTodayForTextField();
}

void CellAssistanceGoldError::setDataForCell(const platform::Dictionary& dict) {
  form_.start(dict);
}

void CellAssistanceGoldError::onDatePickerValueDateChanged(const std::shared_ptr<View>& sender) {
  form_.showPickedDate(sender);
}

void CellAssistanceGoldError::textFieldDidEndEditing(const TextFieldPtr& textField) {
  if (textField) {
    // A null field is ignored; otherwise the field's text goes back into the form's dictionary
    // under its attached key.
    form_.writeBack(*textField);
  }
}

// --- Buttons -------------------------------------------------------------------------------------
// Each but close first ends the editing, so the field being edited is in the dictionary before
// the dictionary is handed on.

void CellAssistanceGoldError::buttonErrorGameClicked(const std::shared_ptr<View>& /*sender*/) {
  // The screen rebuilds its row, and may release this cell, while it handles the call.
  const auto keepAlive = self();
  contentView()->endEditing(true);
  if (auto listener = delegate()) {
    // Index 0 names the game tab, and the dictionary goes with it so the screen keeps what was
    // typed here.
    listener->buttonErrorGameAssistance(0, result());
  }
}

void CellAssistanceGoldError::buttonErrorGoldClicked(const std::shared_ptr<View>& /*sender*/) {
  contentView()->endEditing(true);
}

void CellAssistanceGoldError::sendBtnClicked(const std::shared_ptr<View>& /*sender*/) {
  const auto keepAlive = self();
  contentView()->endEditing(true);
  if (auto listener = delegate()) {
    listener->sendButtonClicked(result());
  }
}

void CellAssistanceGoldError::buttonCloseClicked(const std::shared_ptr<View>& /*sender*/) {
  const auto keepAlive = self();
  if (auto listener = delegate()) {
    listener->closeViewGold();
  }
}

// --- Storyboard bindings -------------------------------------------------------------------------

bool CellAssistanceGoldError::connectOutlet(std::string_view name,
                                            const std::shared_ptr<View>& view) {
  using Cell = CellAssistanceGoldError;
  using platform::ui::bindOutlet;
  // Each key must match the outlet name in the storyboard exactly; names not listed here go on to
  // TableViewCell.
  static constexpr platform::ui::OutletEntry<Cell> kOutlets[] = {
      {"btnErrorGame", &bindOutlet<&Cell::btnErrorGame_>},
      {"btnErrorGold", &bindOutlet<&Cell::btnErrorGold_>},
      {"tfServer", &bindOutlet<&Cell::tfServer_>},
      {"tfUserName", &bindOutlet<&Cell::tfUserName_>},
      {"tfTimeCharge", &bindOutlet<&Cell::tfTimeCharge_>},
      {"tfTypeCharge", &bindOutlet<&Cell::tfTypeCharge_>},
      {"tfCodeTrade", &bindOutlet<&Cell::tfCodeTrade_>},
      {"tfPhoneNumber", &bindOutlet<&Cell::tfPhoneNumber_>},
  };
  if (const auto bound = platform::ui::connectFromTable(*this, name, view, kOutlets)) {
    return *bound;
  }
  return TableViewCell::connectOutlet(name, view);
}

platform::ui::OutletOwner::Action CellAssistanceGoldError::actionNamed(std::string_view selector) {
  using Cell = CellAssistanceGoldError;
  // Selector names include the trailing colon as the storyboard gives them; an unmatched one falls
  // through to TableViewCell.
  static constexpr platform::ui::ActionEntry<Cell> kActions[] = {
      {"buttonErrorGameClicked:", &Cell::buttonErrorGameClicked},
      {"buttonErrorGoldClicked:", &Cell::buttonErrorGoldClicked},
      {"sendBtnClicked:", &Cell::sendBtnClicked},
      {"buttonCloseClicked:", &Cell::buttonCloseClicked},
  };
  if (auto action = platform::ui::actionFromTable(*this, selector, kActions)) {
    return action;
  }
  return TableViewCell::actionNamed(selector);
}

}  // namespace orvek
