/*
 * Runs the support screen's game-problem cell. On load it hands four text fields and a description
 * text view to a SupportForm, and every editing end in either writes back into the form's
 * dictionary. setDataForCell restarts the form from the screen's dictionary, while send and the
 * purchase tab end editing first so the dictionary is current, then pass it to the listener.
 * Outlets and actions are found through fixed tables that fall back to TableViewCell.
 */
#include "View/Screen/CellAssistanceHorizotal.h"

#include <utility>

#include "platform/packs/PlaceholderTextView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/OutletBinding.h"

namespace orvek {

using platform::ui::View;

std::shared_ptr<CellAssistanceHorizotal> CellAssistanceHorizotal::self() {
  return selfAs<CellAssistanceHorizotal>();
}

// Runs after the storyboard binds the outlets, since it reads them through weak pointers; the
// description view goes in as its own argument, apart from the keyed text fields.
void CellAssistanceHorizotal::attachForm() {
  form_.attach({{tfServer(), SupportForm::kServer},
                {tfUsername(), SupportForm::kCharacter},
                {tfTimeError(), SupportForm::kTimeError},
                {tfEmailOrPhone(), SupportForm::kContact}},
               tfTimeError(), tvGameError());
}

void CellAssistanceHorizotal::awakeFromNib() {
  TableViewCell::awakeFromNib();
  contentView()->setBackgroundColor(platform::ui::Color::clear());
  attachForm();
  const auto cell = self();
  // The cell is passed twice, matching the two delegate roles it takes on, text field and text
  // view; the purchase cell passes it once.
  form_.setInputDelegates(cell, cell);
  form_.makeDatePicker(platform::ui::DatePickerMode::Date, cell,
                       &CellAssistanceHorizotal::onDatePickerValueDateChanged);
  form_.padFields();
  if (auto description = tvGameError()) {
    // The description view gets its placeholder here; when that outlet is unbound, this step is
    // skipped and the rest of setup still runs.
    description->setPlaceholder(SupportForm::kDescriptionPlaceholder);
  }
  form_.setTodayForTextField();
}

void CellAssistanceHorizotal::setDataForCell(const platform::Dictionary& dict) {
  form_.start(dict);
}

void CellAssistanceHorizotal::onDatePickerValueDateChanged(const std::shared_ptr<View>& sender) {
  form_.showPickedDate(sender);
}

void CellAssistanceHorizotal::textFieldDidEndEditing(const TextFieldPtr& textField) {
  if (textField) {
    form_.writeBack(*textField);
  }
}

void CellAssistanceHorizotal::textViewDidEndEditing(
    const std::shared_ptr<platform::ui::TextView>& textView) {
  if (textView) {
    // Writes the description back the same way a text field is written, so send carries it too.
    form_.writeBack(*textView);
  }
}

// --- Buttons -------------------------------------------------------------------------------------
// Each but close first ends the editing, so the field being edited is in the dictionary before
// the dictionary is handed on.

void CellAssistanceHorizotal::btnGameErrorClicked(const std::shared_ptr<View>& /*sender*/) {
  contentView()->endEditing(true);
}

void CellAssistanceHorizotal::btnErrorGoldClicked(const std::shared_ptr<View>& /*sender*/) {
  // The screen rebuilds its row, and may release this cell, while it handles the call.
  const auto keepAlive = self();
  contentView()->endEditing(true);
  if (auto listener = delegate()) {
    // Index 1 names the purchase tab, and the dictionary travels with it so the screen keeps what
    // was typed here.
    listener->buttonErrorGoldHorizotal(1, dict());
  }
}

void CellAssistanceHorizotal::sendBtnClicked(const std::shared_ptr<View>& /*sender*/) {
  const auto keepAlive = self();
  contentView()->endEditing(true);
  if (auto listener = delegate()) {
    listener->sendBtnClicked(dict());
  }
}

void CellAssistanceHorizotal::buttonCloseClicked(const std::shared_ptr<View>& /*sender*/) {
  const auto keepAlive = self();
  if (auto listener = delegate()) {
    listener->closeViewGame();
  }
}

// --- Storyboard bindings -------------------------------------------------------------------------

bool CellAssistanceHorizotal::connectOutlet(std::string_view name,
                                            const std::shared_ptr<View>& view) {
  using Cell = CellAssistanceHorizotal;
  using platform::ui::bindOutlet;
  // Keys must match the storyboard's outlet names exactly, including the lowercase g in
  // btnErrorgame; unlisted names go on to TableViewCell.
  static constexpr platform::ui::OutletEntry<Cell> kOutlets[] = {
      {"btnErrorgame", &bindOutlet<&Cell::btnErrorgame_>},
      {"btnErrorGold", &bindOutlet<&Cell::btnErrorGold_>},
      {"tfServer", &bindOutlet<&Cell::tfServer_>},
      {"tfUsername", &bindOutlet<&Cell::tfUsername_>},
      {"tfTimeError", &bindOutlet<&Cell::tfTimeError_>},
      {"tfEmailOrPhone", &bindOutlet<&Cell::tfEmailOrPhone_>},
      {"tvGameError", &bindOutlet<&Cell::tvGameError_>},
  };
  if (const auto bound = platform::ui::connectFromTable(*this, name, view, kOutlets)) {
    return *bound;
  }
  return TableViewCell::connectOutlet(name, view);
}

platform::ui::OutletOwner::Action CellAssistanceHorizotal::actionNamed(std::string_view selector) {
  using Cell = CellAssistanceHorizotal;
  // Selector names include the trailing colon as the storyboard gives them; an unmatched one falls
  // through to TableViewCell.
  static constexpr platform::ui::ActionEntry<Cell> kActions[] = {
      {"btnGameErrorClicked:", &Cell::btnGameErrorClicked},
      {"btnErrorGoldClicked:", &Cell::btnErrorGoldClicked},
      {"sendBtnClicked:", &Cell::sendBtnClicked},
      {"buttonCloseClicked:", &Cell::buttonCloseClicked},
  };
  if (auto action = platform::ui::actionFromTable(*this, selector, kActions)) {
    return action;
  }
  return TableViewCell::actionNamed(selector);
}

}  // namespace orvek
