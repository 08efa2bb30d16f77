/*
 * Runs the main panel's game-problem form through a SupportForm. setDataForCell builds the form
 * afresh on each fill: it binds the fields to dictionary keys, makes the cell their delegate, adds
 * the date picker, starts the form from the panel's dictionary and then styles the description.
 * Each end-editing callback writes the edited field back into the form's dictionary. The segment
 * and send actions first end editing so the last edit lands, then hand that dictionary to the
 * weakly held delegate. Storyboard outlets and actions resolve through static name tables, and
 * unknown names fall back to the base cell.
 */
#include "View/Screen/GameErrorCollectionViewCell.h"

#include <utility>

#include "Utility/XUtility.h"
#include "platform/packs/PlaceholderTextView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/OutletBinding.h"
#include "platform/ui/SegmentedControl.h"

namespace orvek {

using platform::ui::View;

// This shared owner is handed to the form as the inputs' and picker's delegate and is held across
// the action handlers.
std::shared_ptr<GameErrorCollectionViewCell> GameErrorCollectionViewCell::self() {
  return selfAs<GameErrorCollectionViewCell>();
}

void GameErrorCollectionViewCell::setDataForCell(const platform::Dictionary& dict) {
  layoutIfNeeded();
  if (auto control = segment()) {
    // Each fill starts on segment 0, the game-problem form; segmentClicked reports only a move
    // away from it.
    control->setSelectedSegmentIndex(0);
  }
  contentView()->setBackgroundColor(platform::ui::Color::clear());
  const auto cell = self();
  auto description = tvGameError();
  // Each text field is paired with the dictionary key its text is written under. The time field is
  // also passed on its own, alongside the description view.
  form_.attach({{tfServer(), SupportForm::kServer},
                {tfUsername(), SupportForm::kCharacter},
                {tfTimeError(), SupportForm::kTimeError},
                {tfEmailOrPhone(), SupportForm::kContact}},
               tfTimeError(), description);
  // The cell is both the text-field and the text-view delegate, so the end-editing callbacks below
  // reach the form.
  form_.setInputDelegates(cell, cell);
  form_.underlineFields();
  // The picker offers a time of day too; only the day is shown and sent.
  form_.makeDatePicker(platform::ui::DatePickerMode::DateAndTime, cell,
                       &GameErrorCollectionViewCell::onDatePickerValueDateChanged);
  // The description view may be unbound; the other fields are still set up without it.
  if (description) {
    description->setPlaceholder(SupportForm::kDescriptionPlaceholder);
  }
  form_.start(dict);
  if (description) {
    // The border goes on after start: radius kBorderRadius (5), width 1, and a color parsed from
    // the hex string kBorderColor.
    description->layer().cornerRadius = kBorderRadius;
    description->layer().borderColor = XUtility::getInstance()->colorWithHexString(kBorderColor);
    description->layer().borderWidth = 1;
  }
  contentView()->layoutIfNeeded();
}

void GameErrorCollectionViewCell::onDatePickerValueDateChanged(
    const std::shared_ptr<View>& sender) {
  // The sender is the date picker; the form reads its value and shows it.
  form_.showPickedDate(sender);
}

void GameErrorCollectionViewCell::textFieldDidEndEditing(const TextFieldPtr& textField) {
  // A null field is ignored. Otherwise its text goes into the dictionary under the key it was
  // attached with.
  if (textField) {
    form_.writeBack(*textField);
  }
}

void GameErrorCollectionViewCell::textViewDidEndEditing(
    const std::shared_ptr<platform::ui::TextView>& textView) {
  if (textView) {
    form_.writeBack(*textView);
  }
}

void GameErrorCollectionViewCell::segmentClicked(const std::shared_ptr<View>& /*sender*/) {
  // The panel rebuilds its content, and may release this cell, while it handles the call.
  const auto keepAlive = self();
  // The field being edited goes into the dictionary before the dictionary is handed on.
  contentView()->endEditing(true);
  auto control = segment();
  // Nothing is reported if the control is missing or still on segment 0. Otherwise the delegate is
  // told index 1, the purchase form, with the current dictionary.
  if (!control || control->selectedSegmentIndex() == 0) {
    return;
  }
  if (auto listener = delegate()) {
    listener->buttonErrorGoldHorizotal(1, dict());
  }
}

void GameErrorCollectionViewCell::sendBtnClicked(const std::shared_ptr<View>& /*sender*/) {
  // This is held for the same reason as in segmentClicked, since the delegate handles the send
  // while this call is running.
  const auto keepAlive = self();
  contentView()->endEditing(true);
  if (auto listener = delegate()) {
    listener->sendBtnClicked(dict());
  }
}

// --- Storyboard bindings -------------------------------------------------------------------------

bool GameErrorCollectionViewCell::connectOutlet(std::string_view name,
                                                const std::shared_ptr<View>& view) {
  using Cell = GameErrorCollectionViewCell;
  using platform::ui::bindOutlet;
  // Each storyboard outlet name maps to the weak member it fills.
  static constexpr platform::ui::OutletEntry<Cell> kOutlets[] = {
      {"segment", &bindOutlet<&Cell::segment_>},
      {"tfUsername", &bindOutlet<&Cell::tfUsername_>},
      {"tfServer", &bindOutlet<&Cell::tfServer_>},
      {"tfTimeError", &bindOutlet<&Cell::tfTimeError_>},
      {"tfEmailOrPhone", &bindOutlet<&Cell::tfEmailOrPhone_>},
      {"tvGameError", &bindOutlet<&Cell::tvGameError_>},
      {"buttonOk", &bindOutlet<&Cell::buttonOk_>},
  };
  // An engaged result means the name matched, and its value is the binding's outcome. An unmatched
  // name goes on to the base cell.
  if (const auto bound = platform::ui::connectFromTable(*this, name, view, kOutlets)) {
    return *bound;
  }
  return CollectionViewCell::connectOutlet(name, view);
}

platform::ui::OutletOwner::Action GameErrorCollectionViewCell::actionNamed(
    std::string_view selector) {
  using Cell = GameErrorCollectionViewCell;
  // Each selector maps to its member handler; any other selector goes to the base cell.
  static constexpr platform::ui::ActionEntry<Cell> kActions[] = {
      {"segmentClicked:", &Cell::segmentClicked},
      {"sendBtnClicked:", &Cell::sendBtnClicked},
  };
  if (auto action = platform::ui::actionFromTable(*this, selector, kActions)) {
    return action;
  }
  return CollectionViewCell::actionNamed(selector);
}

}  // namespace orvek
