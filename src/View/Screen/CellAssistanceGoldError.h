#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "View/Screen/CellAssistanceGoldErrorDelegate.h"
#include "View/Screen/SupportForm.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

namespace platform::ui {
class Button;
}  // namespace platform::ui

namespace orvek {

// The support screen's purchase-problem form: server, character, date, kind of payment, contact
// and transaction code, with tabs to the game form, send and close. Set up once when it loads;
// started again from the screen's dictionary every time the screen builds its row.
class CellAssistanceGoldError : public platform::ui::TableViewCell,
                                public platform::ui::TextFieldDelegate {
 public:
  std::string className() const override { return "CellAssistanceGoldError"; }

  void awakeFromNib() override;
  // Starts the form from a copy of `dict` (see SupportForm::start).
  void setDataForCell(const platform::Dictionary& dict);
  void setTodayForTextField() { form_.setTodayForTextField(); }
  // The form's own dictionary, which the screen keeps.
  const std::shared_ptr<platform::Dictionary>& result() const { return form_.dictionary(); }

  // --- Actions -------------------------------------------------------------------------------
  void onDatePickerValueDateChanged(const std::shared_ptr<platform::ui::View>& sender);
  void buttonErrorGameClicked(const std::shared_ptr<platform::ui::View>& sender);
  void buttonErrorGoldClicked(const std::shared_ptr<platform::ui::View>& sender);
  void sendBtnClicked(const std::shared_ptr<platform::ui::View>& sender);
  void buttonCloseClicked(const std::shared_ptr<platform::ui::View>& sender);

  void textFieldDidEndEditing(const std::shared_ptr<platform::ui::TextField>& textField) override;

  std::shared_ptr<CellAssistanceGoldErrorDelegate> delegate() const { return delegate_.lock(); }
  // Never owned: the screen owns the table that owns this cell.
  void setDelegate(std::weak_ptr<CellAssistanceGoldErrorDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  // --- Outlets -------------------------------------------------------------------------------
  using TextFieldPtr = std::shared_ptr<platform::ui::TextField>;
  std::shared_ptr<platform::ui::Button> btnErrorGame() const { return btnErrorGame_.lock(); }
  std::shared_ptr<platform::ui::Button> btnErrorGold() const { return btnErrorGold_.lock(); }
  TextFieldPtr tfServer() const { return tfServer_.lock(); }
  TextFieldPtr tfUserName() const { return tfUserName_.lock(); }
  TextFieldPtr tfTimeCharge() const { return tfTimeCharge_.lock(); }
  TextFieldPtr tfTypeCharge() const { return tfTypeCharge_.lock(); }
  TextFieldPtr tfCodeTrade() const { return tfCodeTrade_.lock(); }
  TextFieldPtr tfPhoneNumber() const { return tfPhoneNumber_.lock(); }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  Action actionNamed(std::string_view selector) override;

 private:
  std::shared_ptr<CellAssistanceGoldError> self();
  void attachForm();

  SupportForm form_{SupportForm::Kind::Purchase};
  std::weak_ptr<CellAssistanceGoldErrorDelegate> delegate_;
  std::weak_ptr<platform::ui::Button> btnErrorGame_;
  std::weak_ptr<platform::ui::Button> btnErrorGold_;
  std::weak_ptr<platform::ui::TextField> tfServer_;
  std::weak_ptr<platform::ui::TextField> tfUserName_;
  std::weak_ptr<platform::ui::TextField> tfTimeCharge_;
  std::weak_ptr<platform::ui::TextField> tfTypeCharge_;
  std::weak_ptr<platform::ui::TextField> tfCodeTrade_;
  std::weak_ptr<platform::ui::TextField> tfPhoneNumber_;
};

}  // namespace orvek
