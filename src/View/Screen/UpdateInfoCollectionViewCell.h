#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "View/Screen/UpdateInfoCollectionViewCellDelegate.h"
#include "platform/foundation/Value.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/TextField.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace orvek {

// The main panel's profile edit form: the ten fields of the account form dictionary, with the
// values the player can no longer change shown as fixed labels, and date pickers for the two
// dates. Every end of editing reports all ten fields to the listener, the panel, which keeps
// them and sends the update when the player asks.
class UpdateInfoCollectionViewCell : public platform::ui::CollectionViewCell,
                                     public platform::ui::TextFieldDelegate {
 public:
  static constexpr const char* kReuseIdentifier = "UpdateInfoCollectionViewCell";
  static constexpr const char* kChangePasswordTitle = "Đổi mật khẩu";
  static constexpr const char* kEnterPasswordTitle = "Nhập mật khẩu";
  static constexpr const char* kFixedValueColor = "07762C";
  static constexpr const char* kPlaceholderColor = "AAAAAA";

  UpdateInfoCollectionViewCell() { setReuseIdentifier(kReuseIdentifier); }

  std::string className() const override { return "UpdateInfoCollectionViewCell"; }

  // Fills the form from an account form dictionary and the logged-in player's record. A missing
  // key leaves its field empty; the two password fields always start empty unless `dict` holds
  // them.
  void setDataForCell(const platform::Dictionary& dict);
  // Copies the ten fields into `dict` ("" for an empty one) and reports it to the listener.
  void saveChangedData();
  // What the form last reported.
  const platform::Dictionary& dict() const { return dict_; }

  // --- Actions -------------------------------------------------------------------------------
  void UpdateButtonClicked(const std::shared_ptr<platform::ui::View>& sender);
  void BtnSignOutUpdateScreen(const std::shared_ptr<platform::ui::View>& sender);
  // The birthday field's picker: writes tfDateOfBirth.
  void onDatePickerValueCMNDChanged(const std::shared_ptr<platform::ui::View>& sender);
  // The identity-card date field's picker: writes tfDateCMND.
  void onDatePickerValueBirthDayChanged(const std::shared_ptr<platform::ui::View>& sender);

  // --- Text fields ---------------------------------------------------------------------------
  void textFieldDidEndEditing(const std::shared_ptr<platform::ui::TextField>& textField) override;

  std::shared_ptr<UpdateInfoCollectionViewCellDelegate> delegate() const {
    return delegate_.lock();
  }
  // Never owned: the panel owns the collection that owns this cell.
  void setDelegate(std::weak_ptr<UpdateInfoCollectionViewCellDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  // --- Outlets -------------------------------------------------------------------------------
  using TextFieldPtr = std::shared_ptr<platform::ui::TextField>;
  using LabelPtr = std::shared_ptr<platform::ui::Label>;
  TextFieldPtr tfUsername() const { return tfUsername_.lock(); }
  TextFieldPtr tfPassword() const { return tfPassword_.lock(); }
  TextFieldPtr tfConfirmPass() const { return tfConfirmPass_.lock(); }
  TextFieldPtr tfEmail() const { return tfEmail_.lock(); }
  TextFieldPtr tfPhoneNumber() const { return tfPhoneNumber_.lock(); }
  TextFieldPtr tfAddress() const { return tfAddress_.lock(); }
  TextFieldPtr tfDateOfBirth() const { return tfDateOfBirth_.lock(); }
  TextFieldPtr tfCMND() const { return tfCMND_.lock(); }
  TextFieldPtr tfPlaceCMND() const { return tfPlaceCMND_.lock(); }
  TextFieldPtr tfDateCMND() const { return tfDateCMND_.lock(); }
  LabelPtr labelUsername() const { return labelUsername_.lock(); }
  LabelPtr labelEmail() const { return labelEmail_.lock(); }
  LabelPtr labelPhoneNumber() const { return labelPhoneNumber_.lock(); }
  LabelPtr labelCmnd() const { return labelCmnd_.lock(); }
  LabelPtr labelAlertUserName() const { return labelAlertUserName_.lock(); }
  LabelPtr labelPassword() const { return labelPassword_.lock(); }
  std::shared_ptr<platform::ui::Button> buttonUpdate() const { return buttonUpdate_.lock(); }
  std::shared_ptr<platform::ui::Button> BtnSignOutUpdateScreen() const {
    return BtnSignOutUpdateScreen_.lock();
  }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  Action actionNamed(std::string_view selector) override;

 private:
  // A field, its account-form key and its placeholder.
  struct Field {
    std::weak_ptr<platform::ui::TextField> UpdateInfoCollectionViewCell::*field;
    const char* key;
    const char* placeholder;
  };
  static const Field kFields[10];

  std::shared_ptr<UpdateInfoCollectionViewCell> self();
  void makeDatePickers();
  void greyPlaceholders();
  // Shows `value` in the fixed `label` instead of `field` when `fixed`, else in the field.
  void showFixedOrEditable(bool fixed, const TextFieldPtr& field, const LabelPtr& label,
                           const std::string& value);
  void styleFixedLabel(const LabelPtr& label);
  void setPasswordTitle();
  void writeDate(const TextFieldPtr& field, const std::shared_ptr<platform::ui::View>& picker);

  std::weak_ptr<UpdateInfoCollectionViewCellDelegate> delegate_;
  platform::Dictionary dict_;
  std::weak_ptr<platform::ui::TextField> tfUsername_;
  std::weak_ptr<platform::ui::TextField> tfPassword_;
  std::weak_ptr<platform::ui::TextField> tfConfirmPass_;
  std::weak_ptr<platform::ui::TextField> tfEmail_;
  std::weak_ptr<platform::ui::TextField> tfPhoneNumber_;
  std::weak_ptr<platform::ui::TextField> tfAddress_;
  std::weak_ptr<platform::ui::TextField> tfDateOfBirth_;
  std::weak_ptr<platform::ui::TextField> tfCMND_;
  std::weak_ptr<platform::ui::TextField> tfPlaceCMND_;
  std::weak_ptr<platform::ui::TextField> tfDateCMND_;
  std::weak_ptr<platform::ui::Label> labelUsername_;
  std::weak_ptr<platform::ui::Label> labelEmail_;
  std::weak_ptr<platform::ui::Label> labelPhoneNumber_;
  std::weak_ptr<platform::ui::Label> labelCmnd_;
  std::weak_ptr<platform::ui::Label> labelAlertUserName_;
  std::weak_ptr<platform::ui::Label> labelPassword_;
  std::weak_ptr<platform::ui::Button> buttonUpdate_;
  std::weak_ptr<platform::ui::Button> BtnSignOutUpdateScreen_;
};

}  // namespace orvek
