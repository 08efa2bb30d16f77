#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "View/Screen/CellAssistanceHorizotalDelegate.h"
#include "View/Screen/SupportForm.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

namespace platform::ui {
class Button;
class PlaceholderTextView;
}  // namespace platform::ui

namespace orvek {

// The support screen's game-problem form: server, character, date, contact and a description,
// with tabs to the purchase form, send and close. Set up once when it loads; started again from
// the screen's dictionary every time the screen builds its row.
class CellAssistanceHorizotal : public platform::ui::TableViewCell,
                                public platform::ui::TextFieldDelegate,
                                public platform::ui::TextViewDelegate {
 public:
  std::string className() const override { return "CellAssistanceHorizotal"; }

  void awakeFromNib() override;
  // Starts the form from a copy of `dict` (see SupportForm::start).
  void setDataForCell(const platform::Dictionary& dict);
  void setTodayForTextField() { form_.setTodayForTextField(); }
  // The form's own dictionary, which the screen keeps.
  const std::shared_ptr<platform::Dictionary>& dict() const { return form_.dictionary(); }

  // --- Actions -------------------------------------------------------------------------------
  void onDatePickerValueDateChanged(const std::shared_ptr<platform::ui::View>& sender);
  void btnGameErrorClicked(const std::shared_ptr<platform::ui::View>& sender);
  void btnErrorGoldClicked(const std::shared_ptr<platform::ui::View>& sender);
  void sendBtnClicked(const std::shared_ptr<platform::ui::View>& sender);
  void buttonCloseClicked(const std::shared_ptr<platform::ui::View>& sender);

  void textFieldDidEndEditing(const std::shared_ptr<platform::ui::TextField>& textField) override;
  void textViewDidEndEditing(const std::shared_ptr<platform::ui::TextView>& textView) override;

  std::shared_ptr<CellAssistanceHorizotalDelegate> delegate() const { return delegate_.lock(); }
  // Never owned: the screen owns the table that owns this cell.
  void setDelegate(std::weak_ptr<CellAssistanceHorizotalDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  // --- Outlets -------------------------------------------------------------------------------
  using TextFieldPtr = std::shared_ptr<platform::ui::TextField>;
  std::shared_ptr<platform::ui::Button> btnErrorgame() const { return btnErrorgame_.lock(); }
  std::shared_ptr<platform::ui::Button> btnErrorGold() const { return btnErrorGold_.lock(); }
  TextFieldPtr tfServer() const { return tfServer_.lock(); }
  TextFieldPtr tfUsername() const { return tfUsername_.lock(); }
  TextFieldPtr tfTimeError() const { return tfTimeError_.lock(); }
  TextFieldPtr tfEmailOrPhone() const { return tfEmailOrPhone_.lock(); }
  std::shared_ptr<platform::ui::PlaceholderTextView> tvGameError() const {
    return tvGameError_.lock();
  }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  Action actionNamed(std::string_view selector) override;

 private:
  std::shared_ptr<CellAssistanceHorizotal> self();
  void attachForm();

  SupportForm form_{SupportForm::Kind::Game};
  std::weak_ptr<CellAssistanceHorizotalDelegate> delegate_;
  std::weak_ptr<platform::ui::Button> btnErrorgame_;
  std::weak_ptr<platform::ui::Button> btnErrorGold_;
  std::weak_ptr<platform::ui::TextField> tfServer_;
  std::weak_ptr<platform::ui::TextField> tfUsername_;
  std::weak_ptr<platform::ui::TextField> tfTimeError_;
  std::weak_ptr<platform::ui::TextField> tfEmailOrPhone_;
  std::weak_ptr<platform::ui::PlaceholderTextView> tvGameError_;
};

}  // namespace orvek
