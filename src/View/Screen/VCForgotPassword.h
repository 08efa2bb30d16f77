#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Controller/APIHandler.h"
#include "View/Screen/VCBase.h"
#include "platform/foundation/Value.h"
#include "platform/ui/TextField.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class LayoutConstraint;
class ScrollView;
}  // namespace platform::ui

namespace orvek {

// Password recovery: the player picks phone or e-mail, types the contact the account was
// activated with and confirms; the server sends a new password (by e-mail) or a one-time code
// (by phone), which the player then types into a second field and confirms again.
//
// The screen never closes itself: every reply is shown where the player is, a refusal in the
// screen's own warning line (so that it stays readable while the player corrects the field) and
// everything else as a toast.
class VCForgotPassword : public VCBase,
                         public platform::ui::TextFieldDelegate,
                         public APIHandlerDelegate {
 public:
  // Recovery modes, as the server's "loginType" knows them.
  static constexpr std::int64_t kByPhone = 1;
  static constexpr std::int64_t kByEmail = 2;

  static constexpr const char* kStoryboardIdentifier = "VCForgotPassword";
  // The prompt at load is shorter than the phone tab's own.
  static constexpr const char* kLoadPlaceholder = "Nhập số điện thoại đã kích hoạt";
  static constexpr const char* kPhonePlaceholder = "Nhập số điện thoại đã kích hoạt với tài khoản";
  static constexpr const char* kEmailPlaceholder = "Nhập email đã kích hoạt với tài khoản";
  static constexpr const char* kOTPPlaceholder = "Nhập mã OTP";
  static constexpr const char* kUserNameFont = "SFUFuturaBook";
  static constexpr double kUserNameFontSize = 17;

  static constexpr const char* kPhoneActiveImage = "button_phone_active";
  static constexpr const char* kPhoneInactiveImage = "button_phone_inactive";
  static constexpr const char* kMailActiveImage = "button_mail_active";
  static constexpr const char* kMailInactiveImage = "button_mail_inactive";

  std::string className() const override { return "VCForgotPassword"; }

  void viewDidLoad() override;
  // Fits the form's card to the screen it shows on.
  void viewDidLayoutSubviews() override;

  // --- Actions -------------------------------------------------------------------------------

  void onBtnMobile(const std::shared_ptr<platform::ui::View>& sender);
  void onBtnEmail(const std::shared_ptr<platform::ui::View>& sender);
  void onFindPassword(const std::shared_ptr<platform::ui::View>& sender);
  void onBtnQuit(const std::shared_ptr<platform::ui::View>& sender);

  // Shows which tab is active: mode 1 lights the phone tab, any other the e-mail tab.
  void setUserInterfaceButtonClicked(std::int64_t mode);
  // Shows a "forgot_password" reply: on status 1 the code field (when a phone request armed the
  // code step), the warning hidden and the message toasted; otherwise the message in the warning.
  void sendBackResult(const platform::Value& reply) override;

  // The code step is armed: the next confirm sends the one-time code.
  bool openOTP() const { return openOTP_; }
  void setOpenOTP(bool open) { openOTP_ = open; }

  int currentRotation() const { return currentRotation_; }
  void setCurrentRotation(int rotation) { currentRotation_ = rotation; }

  // --- Text-field delegate -------------------------------------------------------------------

  // The return key neither confirms nor moves on: a half-typed number must not go out.
  bool textFieldShouldReturn(const std::shared_ptr<platform::ui::TextField>& textField) override;

  // --- Outlets -------------------------------------------------------------------------------

  std::shared_ptr<platform::ui::TextField> tfUserName() const { return tfUserName_.lock(); }
  std::shared_ptr<platform::ui::TextField> tfInputOTP() const { return tfInputOTP_.lock(); }
  std::shared_ptr<platform::ui::Button> buttonPhone() const { return buttonPhone_.lock(); }
  std::shared_ptr<platform::ui::Button> buttonEmail() const { return buttonEmail_.lock(); }
  std::shared_ptr<platform::ui::Button> buttonConfirm() const { return buttonConfirm_.lock(); }
  std::shared_ptr<platform::ui::Button> buttonQuit() const { return buttonQuit_.lock(); }
  std::shared_ptr<platform::ui::Label> labelNoteWarning() const { return labelNoteWarning_.lock(); }
  std::shared_ptr<platform::ui::ImageView> imageWarning() const { return imageWarning_.lock(); }
  std::shared_ptr<platform::ui::ScrollView> masterView() const { return masterView_.lock(); }
  std::shared_ptr<platform::ui::LayoutConstraint> contraintWidth() const {
    return contraintWidth_.lock();
  }
  std::shared_ptr<platform::ui::LayoutConstraint> contraintHeigh() const {
    return contraintHeigh_.lock();
  }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  bool connectConstraint(
      std::string_view name,
      const std::shared_ptr<platform::ui::LayoutConstraint>& constraint) override;
  Action actionNamed(std::string_view selector) override;

 private:
  std::shared_ptr<VCForgotPassword> self();
  void styleControls();
  void prepareFields();
  void switchMode(std::int64_t mode, const char* placeholder, platform::ui::KeyboardType keyboard);
  void sendCode();
  void requestRecovery();
  void setWarningHidden(bool hidden);
  std::string userNameText() const;

  std::int64_t loginType_ = kByPhone;
  bool openOTP_ = false;
  int currentRotation_ = 0;

  std::weak_ptr<platform::ui::TextField> tfUserName_;
  std::weak_ptr<platform::ui::TextField> tfInputOTP_;
  std::weak_ptr<platform::ui::Button> buttonPhone_;
  std::weak_ptr<platform::ui::Button> buttonEmail_;
  std::weak_ptr<platform::ui::Button> buttonConfirm_;
  std::weak_ptr<platform::ui::Button> buttonQuit_;
  std::weak_ptr<platform::ui::Label> labelNoteWarning_;
  std::weak_ptr<platform::ui::ImageView> imageWarning_;
  std::weak_ptr<platform::ui::ScrollView> masterView_;
  // A strong outlet of the layout: it keeps its view even out of the tree. Nothing reads it.
  std::shared_ptr<platform::ui::View> viewOut_;

  std::weak_ptr<platform::ui::LayoutConstraint> contraintWidth_;
  std::weak_ptr<platform::ui::LayoutConstraint> contraintHeigh_;
  // Connected by the storyboard, never changed by the screen.
  std::weak_ptr<platform::ui::LayoutConstraint> topLogoCs_;
  std::weak_ptr<platform::ui::LayoutConstraint> botConstrain_;
};

}  // namespace orvek
