#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "View/Screen/CellRegisterHorizotal.h"
#include "View/Screen/VCBase.h"
#include "View/Screen/VCConfirmPassDelegate.h"
#include "platform/foundation/Value.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class TableView;
class TextField;
}  // namespace platform::ui

namespace orvek {

// The profile edit screen: the account form in update mode, in a one-row table, filled from the
// player's record each time the screen comes into view. On confirm it checks the new password
// against its confirmation; an account that already has a password is asked for the current
// one in a panel of the screen before the update goes out. A successful update is copied into
// the player's record and the remembered accounts, also when the answer comes after the screen
// closed, and the screen stays open with the server's message.
//
// Pushed by the account-information screen on the navigation controller it runs in.
class VCUpdateProfile : public VCBase,
                        public platform::ui::TableViewDataSource,
                        public platform::ui::TableViewDelegate,
                        public CellRegisterHorizotalDelegate,
                        public VCConfirmPassDelegate {
 public:
  // The form's layout while the interface is upright, and in any other orientation.
  static constexpr const char* kPortraitIdentifier = "editInformationHorizotal";
  static constexpr const char* kLandscapeIdentifier = "editInformationVertical";
  static constexpr const char* kPasswordMismatch = "Mật khẩu xác nhận không chính xác";
  // The row's least heights: a smaller screen scrolls through a form of this height.
  static constexpr double kLandscapeMinimumScreen = 414;
  static constexpr double kLandscapeRowHeight = 444;
  static constexpr double kPortraitMinimumScreen = 647;
  static constexpr double kPortraitRowHeight = 687;

  std::string className() const override { return "VCUpdateProfile"; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void willAnimateRotationToInterfaceOrientation(platform::ui::InterfaceOrientation orientation,
                                                 double duration) override;

  // The current-password panel's confirm: sends the update with the current password.
  void confirmPassClicked(const std::shared_ptr<platform::ui::View>& sender);

  // --- State ---------------------------------------------------------------------------------
  // The form as last handed over, or as built from the player's record at the last appearance.
  const platform::Dictionary& tempData() const { return tempData_; }
  platform::ui::InterfaceOrientation currentRotation() const { return currentRotation_; }
  // Kept for layouts that bind it; nothing here reads it.
  bool isCheck() const { return isCheck_; }
  void setIsCheck(bool isCheck) { isCheck_ = isCheck; }

  // --- Table ---------------------------------------------------------------------------------
  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(
      platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  std::optional<double> heightForRow(platform::ui::TableView& tableView,
                                     const platform::ui::IndexPath& indexPath) override;
  void didSelectRow(platform::ui::TableView& tableView,
                    const platform::ui::IndexPath& indexPath) override;

  // --- Form listener -------------------------------------------------------------------------
  void sendBackDataFromTF(const platform::Dictionary& dict) override;
  void onBtnBackClicked() override;
  void onConfirmClicked() override;
  void closeButtonClicked() override;
  // There is no terms page here.
  void openTerms() override {}

  // --- Current-password popup listener --------------------------------------------------------
  // Sends the update with the current password as typed, as an account without a password does.
  void callUpdateWithConfirmPass(const std::string& confirmPass) override;

  // --- Outlets -------------------------------------------------------------------------------
  std::shared_ptr<platform::ui::TableView> tableView() const { return tableView_.lock(); }
  std::shared_ptr<platform::ui::View> viewConfirmPass() const { return viewConfirmPass_.lock(); }
  std::shared_ptr<platform::ui::TextField> tfConfirmPass() const { return tfConfirmPass_.lock(); }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  Action actionNamed(std::string_view selector) override;

 private:
  std::shared_ptr<VCUpdateProfile> self();
  // A verified phone cannot change here: the form's value gives way to the record's.
  void keepVerifiedPhone();
  void showPanel(bool shown);
  void reload();
  // Sends `request`, the form with the confirmation the server checks. `newPassword` is the
  // password the form asks for, remembered on success; `fromPanel` hides the panel on any
  // outcome.
  void send(const platform::Dictionary& request, const std::string& newPassword, bool fromPanel);
  // The screen's part of an answer (the records and the toast are settled without it).
  void showOutcome(bool made, bool fromPanel);

  platform::Dictionary tempData_;
  platform::ui::InterfaceOrientation currentRotation_ = platform::ui::InterfaceOrientation::Unknown;
  bool isCheck_ = false;

  std::weak_ptr<platform::ui::TableView> tableView_;
  std::weak_ptr<platform::ui::View> viewConfirmPass_;
  std::weak_ptr<platform::ui::TextField> tfConfirmPass_;
};

}  // namespace orvek
