#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AccountModel.h"
#include "View/Screen/VCBase.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextField.h"

namespace platform::ui {
class Button;
class GestureRecognizer;
class ImageView;
class LayoutConstraint;
class ScrollView;
}  // namespace platform::ui

namespace orvek {

// The login screen: user name and password with a picker of the remembered accounts, play now,
// Facebook and Google, and the ways into registration and password recovery.
//
// The screen never waits for an answer: each button posts a request on the event bus, and the
// account-server client and the launcher report the outcome (they close the kit's screens after
// a login, toast the server's message after a failure, and take the busy indicator down).
class VCLogin : public VCBase,
                public platform::ui::TextFieldDelegate,
                public platform::ui::PickerViewDataSource,
                public platform::ui::PickerViewDelegate {
 public:
  // The prompts of the phone / e-mail switch.
  static constexpr const char* kPhonePlaceholder = "Nhập số điện thoại của bạn";
  static constexpr const char* kEmailPlaceholder = "Nhập địa chỉ email của bạn";
  static constexpr const char* kEmptyAccountList = "Danh sách tài khoản rỗng";
  // The screens the buttons push.
  static constexpr const char* kRegisterIdentifier = "VCRegister";
  static constexpr const char* kForgotPasswordIdentifier = "VCForgotPassword";
  static constexpr const char* kFacebookLoginIdentifier = "FacebookLoginViewController";

  // The constraint constants of the two layouts.
  struct OrientationLayout {
    double logoTop;
    double logoBottom;
    double fieldMargin;
    double buttonTop;
    double marginTopLabel;
    double marginTopBot;
    double labelMargin;
  };
  static constexpr OrientationLayout kPortraitLayout{20, 30, 10, 30, 40, 18, 10};
  static constexpr OrientationLayout kLandscapeLayout{5, 5, 60, 27, 10, 5, 40};

  std::string className() const override { return "VCLogin"; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // --- Actions -------------------------------------------------------------------------------

  void onBtnLogin(const std::shared_ptr<platform::ui::View>& sender);
  void onBtnPlayNow(const std::shared_ptr<platform::ui::View>& sender);
  void onBtnLoginFacebook(const std::shared_ptr<platform::ui::View>& sender);
  void onBtnLoginGooglePlus(const std::shared_ptr<platform::ui::View>& sender);
  void onBtnRegister(const std::shared_ptr<platform::ui::View>& sender);
  void onBtnForgotPassword(const std::shared_ptr<platform::ui::View>& sender);
  void onBtnClose(const std::shared_ptr<platform::ui::View>& sender);
  void BtnExit(const std::shared_ptr<platform::ui::View>& sender);
  void onBtnMobile(const std::shared_ptr<platform::ui::View>& sender);
  void onBtnEmail(const std::shared_ptr<platform::ui::View>& sender);
  void accountPicker(const std::shared_ptr<platform::ui::View>& sender);
  void buttonOK(const std::shared_ptr<platform::ui::View>& sender);
  void buttonCancel(const std::shared_ptr<platform::ui::View>& sender);
  // The background tap.
  void hideKeyboardOrCollection();

  // --- Orientation ---------------------------------------------------------------------------

  // Reads the game's portrait flag again and applies its layout. The device's own orientation
  // is not consulted: a game locked to landscape keeps the landscape layout whichever way the
  // device is held.
  void orientationChanged();
  void setUIBaseOnOrientation(bool landscape);
  bool stateLandscape() const { return stateLandscape_; }

  const std::vector<AccountModel>& arrRememberedAccount() const { return arrRememberedAccount_; }

  // --- Text-field delegate -------------------------------------------------------------------

  bool textFieldShouldReturn(const std::shared_ptr<platform::ui::TextField>& textField) override;

  // --- Picker data source and delegate -------------------------------------------------------

  int numberOfComponentsInPickerView(const std::shared_ptr<platform::ui::PickerView>&) override;
  int pickerViewNumberOfRowsInComponent(const std::shared_ptr<platform::ui::PickerView>&,
                                        int component) override;
  std::optional<std::string> pickerViewTitleForRow(const std::shared_ptr<platform::ui::PickerView>&,
                                                   int row, int component) override;
  void pickerViewDidSelectRow(const std::shared_ptr<platform::ui::PickerView>&, int row,
                              int component) override;

  // --- Outlets -------------------------------------------------------------------------------

  std::shared_ptr<platform::ui::TextField> tfUserName() const { return tfUserName_.lock(); }
  std::shared_ptr<platform::ui::TextField> tfPassword() const { return tfPassword_.lock(); }
  std::shared_ptr<platform::ui::PickerView> pickerView() const { return pickerView_.lock(); }
  std::shared_ptr<platform::ui::Button> buttonOk() const { return buttonOk_.lock(); }
  std::shared_ptr<platform::ui::Button> buttonCancel() const { return buttonCancel_.lock(); }
  std::shared_ptr<platform::ui::Button> buttonLogin() const { return buttonLogin_.lock(); }
  std::shared_ptr<platform::ui::Button> buttonRegister() const { return buttonRegister_.lock(); }
  std::shared_ptr<platform::ui::Button> BtnClose() const { return BtnClose_.lock(); }
  std::shared_ptr<platform::ui::View> borderUsername() const { return borderUsername_.lock(); }
  std::shared_ptr<platform::ui::View> borderPassword() const { return borderPassword_.lock(); }
  std::shared_ptr<platform::ui::View> viewBG() const { return viewBG_.lock(); }
  std::shared_ptr<platform::ui::View> viewBg() const { return viewBg_.lock(); }

  std::shared_ptr<platform::ui::LayoutConstraint> logoTopConstraint() const {
    return logoTopConstraint_.lock();
  }
  std::shared_ptr<platform::ui::LayoutConstraint> logoBottom() const { return logoBottom_.lock(); }
  std::shared_ptr<platform::ui::LayoutConstraint> maginLeftTf() const {
    return maginLeftTf_.lock();
  }
  std::shared_ptr<platform::ui::LayoutConstraint> marginRightTf() const {
    return marginRightTf_.lock();
  }
  std::shared_ptr<platform::ui::LayoutConstraint> buttonButtonTop() const {
    return buttonButtonTop_.lock();
  }
  std::shared_ptr<platform::ui::LayoutConstraint> marginTopLabel() const {
    return marginTopLabel_.lock();
  }
  std::shared_ptr<platform::ui::LayoutConstraint> marginTopBot() const {
    return marginTopBot_.lock();
  }
  std::shared_ptr<platform::ui::LayoutConstraint> marginLeftLabelCopy() const {
    return marginLeftLabelCopy_.lock();
  }
  std::shared_ptr<platform::ui::LayoutConstraint> marginRightLabelHotLine() const {
    return marginRightLabelHotLine_.lock();
  }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  bool connectConstraint(
      std::string_view name,
      const std::shared_ptr<platform::ui::LayoutConstraint>& constraint) override;
  Action actionNamed(std::string_view selector) override;

 private:
  std::shared_ptr<VCLogin> self();
  void styleControls();
  void observeOrientation();
  void setPickerGroupHidden(bool hidden);
  bool isPickerGroupHidden() const;
  void fillFields(const AccountModel& account);
  void postBusyThen(const char* request, platform::Value payload = {});
  // Pushes a screen of the storyboard above this one, handing on the navigation controller;
  // an identifier the storyboard lacks is logged and changes nothing.
  void pushScreen(const char* identifier);
  void close();
  void switchUserNameEntry(const char* placeholder, platform::ui::KeyboardType keyboard);

  std::vector<AccountModel> arrRememberedAccount_;
  bool stateLandscape_ = false;
  std::shared_ptr<platform::ui::GestureRecognizer> backgroundTap_;
  // The owner of the orientation observation: it dies with the screen, so the bus stops calling
  // a released screen without it having to remember to unregister.
  std::shared_ptr<int> orientationObserver_;

  std::weak_ptr<platform::ui::TextField> tfUserName_;
  std::weak_ptr<platform::ui::TextField> tfPassword_;
  std::weak_ptr<platform::ui::PickerView> pickerView_;
  std::weak_ptr<platform::ui::Button> buttonOk_;
  std::weak_ptr<platform::ui::Button> buttonCancel_;
  std::weak_ptr<platform::ui::Button> buttonLogin_;
  std::weak_ptr<platform::ui::Button> buttonRegister_;
  std::weak_ptr<platform::ui::Button> BtnClose_;
  std::weak_ptr<platform::ui::View> borderUsername_;
  std::weak_ptr<platform::ui::View> borderPassword_;
  std::weak_ptr<platform::ui::View> viewBG_;
  std::weak_ptr<platform::ui::View> viewBg_;
  // Connected by the storyboard, never changed by the screen.
  std::weak_ptr<platform::ui::ImageView> imageBackground_;
  std::weak_ptr<platform::ui::View> borderRegisterButton_;
  std::weak_ptr<platform::ui::Button> buttonAccountsLogin_;
  std::weak_ptr<platform::ui::View> viewBlur_;
  std::weak_ptr<platform::ui::ScrollView> ScrollV_;

  std::weak_ptr<platform::ui::LayoutConstraint> logoTopConstraint_;
  std::weak_ptr<platform::ui::LayoutConstraint> logoBottom_;
  std::weak_ptr<platform::ui::LayoutConstraint> maginLeftTf_;
  std::weak_ptr<platform::ui::LayoutConstraint> marginRightTf_;
  std::weak_ptr<platform::ui::LayoutConstraint> buttonButtonTop_;
  std::weak_ptr<platform::ui::LayoutConstraint> marginTopLabel_;
  std::weak_ptr<platform::ui::LayoutConstraint> marginTopBot_;
  std::weak_ptr<platform::ui::LayoutConstraint> marginLeftLabelCopy_;
  std::weak_ptr<platform::ui::LayoutConstraint> marginRightLabelHotLine_;
  // Connected by the storyboard, never changed by the screen.
  std::weak_ptr<platform::ui::LayoutConstraint> constrainMidLogin_;
  std::weak_ptr<platform::ui::LayoutConstraint> contraintWidth_;
  std::weak_ptr<platform::ui::LayoutConstraint> contraintHeight_;
};

}  // namespace orvek
