#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

namespace platform::ui {
class Button;
class DatePicker;
class GestureRecognizer;
class Label;
}  // namespace platform::ui

namespace orvek {

// What the account form reports to the screen that owns it. The form never posts events or
// talks to the server itself: the screen decides what accept, back, close and the terms mean.
class CellRegisterHorizotalDelegate {
 public:
  virtual ~CellRegisterHorizotalDelegate() = default;
  // The whole form after an end of editing. Every later hand-over rewrites every entry, so the
  // listener may simply keep the latest one.
  virtual void sendBackDataFromTF(const platform::Dictionary& dict) = 0;
  virtual void onBtnBackClicked() = 0;
  virtual void onConfirmClicked() = 0;
  virtual void closeButtonClicked() = 0;
  virtual void openTerms() = 0;
};

// The account form: one table cell holding every account field, used in register mode by the
// registration screen and in update mode by the profile edit screens.
//
// The form owns the account form dictionary: ten text entries ("loginName", "password",
// "confirmPass", "email", "phone", "address", "birthday", "cmnd", "location_cmnd", "time_cmnd"),
// each the field's text exactly as typed ("" for an empty field), plus "checkbox", a boolean.
// It is rewritten whole at every end of editing and handed to the listener; the screen keeps it
// and fills the cell from it again whenever the table asks for the row, so what survives a
// reload is what was handed over, not what a field happened to hold.
class CellRegisterHorizotal : public platform::ui::TableViewCell,
                              public platform::ui::TextFieldDelegate {
 public:
  // The dictionary's keys.
  static constexpr const char* kLoginName = "loginName";
  static constexpr const char* kPassword = "password";
  static constexpr const char* kConfirmPass = "confirmPass";
  static constexpr const char* kEmail = "email";
  static constexpr const char* kPhone = "phone";
  static constexpr const char* kAddress = "address";
  static constexpr const char* kBirthday = "birthday";
  static constexpr const char* kCmnd = "cmnd";
  static constexpr const char* kLocationCmnd = "location_cmnd";
  static constexpr const char* kTimeCmnd = "time_cmnd";
  static constexpr const char* kCheckbox = "checkbox";

  static constexpr const char* kRegisterTitle = "ĐĂNG KÍ TÀI KHOẢN";
  static constexpr const char* kUpdateTitle = "CẬP NHẬT TÀI KHOẢN";
  static constexpr const char* kFixedUserNameCaption = "Tài khoản";
  static constexpr const char* kChangePasswordCaption = "*Đổi mật khẩu";
  static constexpr const char* kEnterPasswordCaption = "*Nhập mật khẩu";
  static constexpr const char* kPasswordCaptionColor = "E5C708";
  static constexpr const char* kCheckedImage = "nutcheckxanh";
  static constexpr const char* kUncheckedImage = "nutkhongcheck";
  static constexpr const char* kDateFormat = "dd/MM/yyyy";

  std::string className() const override { return "CellRegisterHorizotal"; }

  void awakeFromNib() override;

  // Fills the form from an account form dictionary: register mode when `andView` is true,
  // update mode (fixed values as labels, after the logged-in player's record) when false. A
  // missing key gives an empty field, a missing "checkbox" an unticked box.
  void setDataForCell(const platform::Dictionary& dict, bool andView);

  // --- Actions -------------------------------------------------------------------------------
  // Each first ends editing in the form, so the listener has the final values before it hears
  // the button.
  void onBtnConfirmClicked(const std::shared_ptr<platform::ui::View>& sender);
  void onBtnBackClicked(const std::shared_ptr<platform::ui::View>& sender);
  void onBtnQuitClicked(const std::shared_ptr<platform::ui::View>& sender);
  void closeView(const std::shared_ptr<platform::ui::View>& sender);
  // Toggles the box. The dictionary takes the new state at the next end of editing only.
  void onBtnCheckClicked(const std::shared_ptr<platform::ui::View>& sender);

  // Opens the terms address in the system browser; nothing when none is known.
  void openURL();
  // Empties every field of the form.
  void clearTextField();
  // The box's image, and accept enabled only while the box is ticked.
  void setUiForCheckButton();
  // Gives every empty field the empty text.
  void initDefaultValue();

  // --- Text-field delegate -------------------------------------------------------------------
  bool textFieldShouldReturn(const std::shared_ptr<platform::ui::TextField>& textField) override;
  void textFieldDidEndEditing(const std::shared_ptr<platform::ui::TextField>& textField) override;

  // --- State ---------------------------------------------------------------------------------
  std::shared_ptr<CellRegisterHorizotalDelegate> delegate() const { return delegate_.lock(); }
  // Never owned: the screen owns the table that owns this cell.
  void setDelegate(const std::weak_ptr<CellRegisterHorizotalDelegate>& delegate) {
    delegate_ = delegate;
  }
  bool isRegister() const { return isRegister_; }
  bool isCheck() const { return isCheck_; }
  const platform::Dictionary& dict() const { return dict_; }

  // --- Outlets -------------------------------------------------------------------------------
  std::shared_ptr<platform::ui::Label> labelHeader() const { return labelHeader_.lock(); }
  std::shared_ptr<platform::ui::TextField> tfUsername() const { return tfUsername_.lock(); }
  std::shared_ptr<platform::ui::Label> labelUsername() const { return labelUsername_.lock(); }
  std::shared_ptr<platform::ui::Label> labelUser() const { return labelUser_.lock(); }
  std::shared_ptr<platform::ui::Label> labelAlertUserName() const {
    return labelAlertUserName_.lock();
  }
  std::shared_ptr<platform::ui::TextField> tfPassword() const { return tfPassword_.lock(); }
  std::shared_ptr<platform::ui::Label> labelPassword() const { return labelPassword_.lock(); }
  std::shared_ptr<platform::ui::TextField> tfConfirmPass() const { return tfConfirmPass_.lock(); }
  std::shared_ptr<platform::ui::TextField> tfEmail() const { return tfEmail_.lock(); }
  std::shared_ptr<platform::ui::Label> labelEmail() const { return labelEmail_.lock(); }
  std::shared_ptr<platform::ui::TextField> tfPhoneNumber() const { return tfPhoneNumber_.lock(); }
  std::shared_ptr<platform::ui::Label> labelPhoneNumber() const { return labelPhoneNumber_.lock(); }
  std::shared_ptr<platform::ui::TextField> tfAddress() const { return tfAddress_.lock(); }
  std::shared_ptr<platform::ui::TextField> tfDateOfBirth() const { return tfDateOfBirth_.lock(); }
  std::shared_ptr<platform::ui::TextField> tfCMND() const { return tfCMND_.lock(); }
  std::shared_ptr<platform::ui::Label> labelCmnd() const { return labelCmnd_.lock(); }
  std::shared_ptr<platform::ui::TextField> tfPlaceCMND() const { return tfPlaceCMND_.lock(); }
  std::shared_ptr<platform::ui::TextField> tfDateCMND() const { return tfDateCMND_.lock(); }
  std::shared_ptr<platform::ui::Button> buttonCheck() const { return buttonCheck_.lock(); }
  std::shared_ptr<platform::ui::Label> labelTermAndCondition() const {
    return labelTermAndCondition_.lock();
  }
  std::shared_ptr<platform::ui::Button> buttonAccept() const { return buttonAccept_.lock(); }
  std::shared_ptr<platform::ui::Button> buttonQuit() const { return buttonQuit_.lock(); }
  std::shared_ptr<platform::ui::View> viewFooter() const { return viewFooter_.lock(); }
  std::shared_ptr<platform::ui::Label> labelCopyright() const { return labelCopyright_.lock(); }
  std::shared_ptr<platform::ui::Label> labelHotline() const { return labelHotline_.lock(); }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  Action actionNamed(std::string_view selector) override;

 private:
  struct FieldKey {
    std::weak_ptr<platform::ui::TextField> CellRegisterHorizotal::*field;
    const char* key;
    const char* placeholder;
  };
  // The ten fields, their keys and their prompts, in the order the form shows them.
  static const FieldKey kFields[10];

  std::shared_ptr<CellRegisterHorizotal> self();
  void styleControls();
  void makeDatePickers();
  void fillUpdateMode(const platform::Dictionary& dict);
  void setPasswordCaption(bool hasPassword);
  void enableTermsTap();
  // Ends editing in the form so that the listener has the final values, then `then`.
  void afterEndingEditing(void (CellRegisterHorizotalDelegate::*then)());

  std::weak_ptr<CellRegisterHorizotalDelegate> delegate_;
  bool isRegister_ = false;
  bool isCheck_ = false;
  platform::Dictionary dict_;
  // One recogniser for the cell's life, however often the row is filled again: a recogniser
  // per fill would open the terms once per fill on a single tap.
  std::shared_ptr<platform::ui::GestureRecognizer> termsTap_;

  std::weak_ptr<platform::ui::Label> labelHeader_;
  std::weak_ptr<platform::ui::TextField> tfUsername_;
  std::weak_ptr<platform::ui::Label> labelUsername_;
  std::weak_ptr<platform::ui::Label> labelUser_;
  std::weak_ptr<platform::ui::Label> labelAlertUserName_;
  std::weak_ptr<platform::ui::TextField> tfPassword_;
  std::weak_ptr<platform::ui::Label> labelPassword_;
  std::weak_ptr<platform::ui::TextField> tfConfirmPass_;
  std::weak_ptr<platform::ui::TextField> tfEmail_;
  std::weak_ptr<platform::ui::Label> labelEmail_;
  std::weak_ptr<platform::ui::TextField> tfPhoneNumber_;
  std::weak_ptr<platform::ui::Label> labelPhoneNumber_;
  std::weak_ptr<platform::ui::TextField> tfAddress_;
  std::weak_ptr<platform::ui::TextField> tfDateOfBirth_;
  std::weak_ptr<platform::ui::TextField> tfCMND_;
  std::weak_ptr<platform::ui::Label> labelCmnd_;
  std::weak_ptr<platform::ui::TextField> tfPlaceCMND_;
  std::weak_ptr<platform::ui::TextField> tfDateCMND_;
  std::weak_ptr<platform::ui::Button> buttonCheck_;
  std::weak_ptr<platform::ui::Label> labelTermAndCondition_;
  std::weak_ptr<platform::ui::Button> buttonAccept_;
  std::weak_ptr<platform::ui::Button> buttonQuit_;
  std::weak_ptr<platform::ui::View> viewFooter_;
  std::weak_ptr<platform::ui::Label> labelCopyright_;
  std::weak_ptr<platform::ui::Label> labelHotline_;
};

}  // namespace orvek
