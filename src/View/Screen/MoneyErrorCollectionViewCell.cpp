/*
 * Fills a payment-problem form held in a SupportForm. setDataForCell pairs six outlet text fields
 * with the form's keys, makes the cell their input delegate and the date picker's target, and
 * starts the form from the given dictionary. Each field's text goes back to the form when its
 * editing ends. Choosing segment index 0 or pressing send hands the form's dictionary to the
 * delegate. Storyboard outlets and actions reach the cell through name tables, and names the
 * tables don't list fall back to the base cell.
 */
#include "View/Screen/MoneyErrorCollectionViewCell.h"

#include <utility>

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/OutletBinding.h"
#include "platform/ui/SegmentedControl.h"

namespace orvek {

using platform::ui::View;

std::shared_ptr<MoneyErrorCollectionViewCell> MoneyErrorCollectionViewCell::self() {
  return selfAs<MoneyErrorCollectionViewCell>();
}

void MoneyErrorCollectionViewCell::setDataForCell(const platform::Dictionary& dict) {
  contentView()->setBackgroundColor(platform::ui::Color::clear());
  layoutIfNeeded();
  // One shared pointer serves both as the fields' input delegate and as the picker's target below.
  const auto cell = self();
  form_.attach({{tfServer(), SupportForm::kServer},
                {tfTimeCharge(), SupportForm::kTimeError},
                {tfUserName(), SupportForm::kCharacter},
                {tfTypeCharge(), SupportForm::kPurchaseType},
                {tfPhoneNumber(), SupportForm::kContact},
                {tfCodeTrade(), SupportForm::kTransactionId}},
               tfTimeCharge());
  form_.setInputDelegates(cell);
  if (auto control = segment()) {
    // Index 1 is the starting choice, so only a switch to index 0 gets reported by segmentClicked.
    control->setSelectedSegmentIndex(1);
  }
  // The picker offers a time of day too; only the day is shown and sent.
  form_.makeDatePicker(platform::ui::DatePickerMode::DateAndTime, cell,
                       &MoneyErrorCollectionViewCell::onDatePickerValueDateChanged);
  form_.start(dict);
  form_.underlineFields();
  contentView()->layoutIfNeeded();
}

void MoneyErrorCollectionViewCell::onDatePickerValueDateChanged(
    const std::shared_ptr<View>& sender) {
  form_.showPickedDate(sender);
}

void MoneyErrorCollectionViewCell::textFieldDidEndEditing(const TextFieldPtr& textField) {
  // A null field is skipped; otherwise the form's writeBack takes the field's text.
  if (textField) {
    form_.writeBack(*textField);
  }
}

void MoneyErrorCollectionViewCell::segmentClicked(const std::shared_ptr<View>& /*sender*/) {
  // The panel rebuilds its content, and may release this cell, while it handles the call.
  const auto keepAlive = self();
  // The field being edited goes into the dictionary before the dictionary is handed on.
  contentView()->endEditing(true);
  auto control = segment();
  // With no control, or any index but 0, the method ends here, after editing has already been
  // closed.
  if (!control || control->selectedSegmentIndex() != 0) {
    return;
  }
  if (auto listener = delegate()) {
    // The first argument is always 0, the index that led here. The dictionary is the form's own
    // shared one, not a copy.
    listener->buttonErrorGameAssistance(0, result());
  }
}

void MoneyErrorCollectionViewCell::sendBtnClicked(const std::shared_ptr<View>& /*sender*/) {
  const auto keepAlive = self();
  // Editing is closed first for the same reason as in segmentClicked, so the delegate gets the
  // last field's text.
  contentView()->endEditing(true);
  if (auto listener = delegate()) {
    listener->sendButtonClicked(result());
  }
}

// --- Storyboard bindings -------------------------------------------------------------------------

bool MoneyErrorCollectionViewCell::connectOutlet(std::string_view name,
                                                 const std::shared_ptr<View>& view) {
  using Cell = MoneyErrorCollectionViewCell;
  using platform::ui::bindOutlet;
  // Each entry maps a storyboard name to the weak member it fills. A name not listed makes
  // connectFromTable return empty, and the base cell handles it.
  static constexpr platform::ui::OutletEntry<Cell> kOutlets[] = {
      {"tfUserName", &bindOutlet<&Cell::tfUserName_>},
      {"tfServer", &bindOutlet<&Cell::tfServer_>},
      {"tfTimeCharge", &bindOutlet<&Cell::tfTimeCharge_>},
      {"tfTypeCharge", &bindOutlet<&Cell::tfTypeCharge_>},
      {"tfCodeTrade", &bindOutlet<&Cell::tfCodeTrade_>},
      {"tfPhoneNumber", &bindOutlet<&Cell::tfPhoneNumber_>},
      {"segment", &bindOutlet<&Cell::segment_>},
      {"buttonOk", &bindOutlet<&Cell::buttonOk_>},
  };
  if (const auto bound = platform::ui::connectFromTable(*this, name, view, kOutlets)) {
    return *bound;
  }
  return CollectionViewCell::connectOutlet(name, view);
}

platform::ui::OutletOwner::Action MoneyErrorCollectionViewCell::actionNamed(
    std::string_view selector) {
  using Cell = MoneyErrorCollectionViewCell;
  // Selectors keep their trailing colon, as the storyboard names them.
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
