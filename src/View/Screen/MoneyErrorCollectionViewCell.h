#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "View/Screen/MoneyErrorCollectionViewCellDelegate.h"
#include "View/Screen/SupportForm.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/TextField.h"

namespace platform::ui {
class Button;
class SegmentedControl;
}  // namespace platform::ui

namespace orvek {

// The main panel's payment-problem form, the twin of the support screen's: the same dictionary,
// date and send, set up afresh every time the panel fills it, with a segmented control in place
// of the tabs and underlined fields.
class MoneyErrorCollectionViewCell : public platform::ui::CollectionViewCell,
                                     public platform::ui::TextFieldDelegate {
 public:
  std::string className() const override { return "MoneyErrorCollectionViewCell"; }

  // Sets the form up and starts it from a copy of `dict` (see SupportForm::start).
  void setDataForCell(const platform::Dictionary& dict);
  void setTodayForTextField() { form_.setTodayForTextField(); }
  const std::shared_ptr<platform::Dictionary>& result() const { return form_.dictionary(); }

  // --- Actions -------------------------------------------------------------------------------
  void onDatePickerValueDateChanged(const std::shared_ptr<platform::ui::View>& sender);
  void segmentClicked(const std::shared_ptr<platform::ui::View>& sender);
  void sendBtnClicked(const std::shared_ptr<platform::ui::View>& sender);

  void textFieldDidEndEditing(const std::shared_ptr<platform::ui::TextField>& textField) override;

  std::shared_ptr<MoneyErrorCollectionViewCellDelegate> delegate() const {
    return delegate_.lock();
  }
  // Never owned: the panel owns the collection that owns this cell.
  void setDelegate(std::weak_ptr<MoneyErrorCollectionViewCellDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  // --- Outlets -------------------------------------------------------------------------------
  using TextFieldPtr = std::shared_ptr<platform::ui::TextField>;
  TextFieldPtr tfUserName() const { return tfUserName_.lock(); }
  TextFieldPtr tfServer() const { return tfServer_.lock(); }
  TextFieldPtr tfTimeCharge() const { return tfTimeCharge_.lock(); }
  TextFieldPtr tfTypeCharge() const { return tfTypeCharge_.lock(); }
  TextFieldPtr tfCodeTrade() const { return tfCodeTrade_.lock(); }
  TextFieldPtr tfPhoneNumber() const { return tfPhoneNumber_.lock(); }
  std::shared_ptr<platform::ui::SegmentedControl> segment() const { return segment_.lock(); }
  std::shared_ptr<platform::ui::Button> buttonOk() const { return buttonOk_.lock(); }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  Action actionNamed(std::string_view selector) override;

 private:
  std::shared_ptr<MoneyErrorCollectionViewCell> self();

  SupportForm form_{SupportForm::Kind::Purchase};
  std::weak_ptr<MoneyErrorCollectionViewCellDelegate> delegate_;
  std::weak_ptr<platform::ui::TextField> tfUserName_;
  std::weak_ptr<platform::ui::TextField> tfServer_;
  std::weak_ptr<platform::ui::TextField> tfTimeCharge_;
  std::weak_ptr<platform::ui::TextField> tfTypeCharge_;
  std::weak_ptr<platform::ui::TextField> tfCodeTrade_;
  std::weak_ptr<platform::ui::TextField> tfPhoneNumber_;
  std::weak_ptr<platform::ui::SegmentedControl> segment_;
  std::weak_ptr<platform::ui::Button> buttonOk_;
};

}  // namespace orvek
