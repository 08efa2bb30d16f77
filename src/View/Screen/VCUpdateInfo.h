#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "View/Screen/CellFourthInfo.h"
#include "View/Screen/CellSecondInfo.h"
#include "View/Screen/TopHeaderTableViewCellDelegate.h"
#include "View/Screen/VCBase.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class ImageView;
class Label;
class TableView;
}  // namespace platform::ui

namespace orvek {

// The account-information screen: the player's name and contacts with their verification
// state, the phone-code step, the way to the profile edit screen, and sign-out. It is the root
// of the navigation controller the launcher presents, so its back button closes it.
//
// The rows are chosen each time the screen comes into view: a warning row while the profile is
// incomplete (only where the server shows the trade entries), the contact row, and the row with
// edit and sign-out.
class VCUpdateInfo : public VCBase,
                     public platform::ui::TableViewDataSource,
                     public platform::ui::TableViewDelegate,
                     public CellSecondInfoDelegate,
                     public CellFourthInfoDelegate,
                     public TopHeaderTableViewCellDelegate {
 public:
  static constexpr const char* kTitle = "CẬP NHẬT TÀI KHOẢN";
  static constexpr const char* kWarning =
      "Vui lòng cập nhật và kích hoạt đủ thông tin để bảo mật tài khoản được tốt hơn";
  static constexpr const char* kUpdateProfileIdentifier = "VCUpdateProfile";
  static constexpr const char* kFirstInfoIdentifier = "CellFirstInfo";
  static constexpr const char* kSecondInfoIdentifier = "CellSecondInfo";
  static constexpr const char* kThirdInfoIdentifier = "CellThirdInfo";
  static constexpr const char* kFourthInfoIdentifier = "CellFourthInfo";

  std::string className() const override { return "VCUpdateInfo"; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void willAnimateRotationToInterfaceOrientation(platform::ui::InterfaceOrientation orientation,
                                                 double duration) override;

  // Pushes the profile edit screen on the navigation controller this screen runs in.
  void navigateToUpdateProfile();

  // --- Scene actions -------------------------------------------------------------------------
  // The scene's close button, over the title bar: closes the screen as the bar's back does.
  void CloseBtnClicked(const std::shared_ptr<platform::ui::View>& sender);
  // The scene's back button, kept hidden: this screen is a root, there is nothing to go back to.
  void backBtnClicked(const std::shared_ptr<platform::ui::View>& sender);

  // --- State ---------------------------------------------------------------------------------
  std::int32_t cellVisible() const { return cellVisible_; }
  bool showWarningText() const { return showWarningText_; }
  bool showInfoText() const { return showInfoText_; }
  bool hideConfirmText() const { return hideConfirmText_; }
  platform::ui::InterfaceOrientation currentRotation() const { return currentRotation_; }

  // --- Table ---------------------------------------------------------------------------------
  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(
      platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  std::optional<double> heightForRow(platform::ui::TableView& tableView,
                                     const platform::ui::IndexPath& indexPath) override;

  // --- Listeners -----------------------------------------------------------------------------
  void delegateBackButton() override;
  void delegateCloseButton() override;
  void buttonUpdatePhoneDelegate() override;
  void buttonUpdateMailDelegate() override;
  void buttonActivePhoneDelegate(const std::optional<std::string>& message) override;
  void buttonActiveMailDelegate() override;
  void buttonConfirmPhoneDelegate(const std::optional<std::string>& message,
                                  std::int32_t andStatus) override;
  void buttonSignOutClicked() override;
  void buttonEditInfoClicked() override;

  // --- Outlets -------------------------------------------------------------------------------
  std::shared_ptr<platform::ui::TableView> tableView() const { return tableView_.lock(); }
  std::shared_ptr<platform::ui::View> viewFooter() const { return viewFooter_.lock(); }
  std::shared_ptr<platform::ui::Label> labelCopyright() const { return labelCopyright_.lock(); }
  std::shared_ptr<platform::ui::Label> labelHotline() const { return labelHotline_.lock(); }
  std::shared_ptr<platform::ui::ImageView> imageBackground() const {
    return imageBackground_.lock();
  }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  Action actionNamed(std::string_view selector) override;

 private:
  // What one row shows.
  enum class Row { Header, Warning, Contacts, Info, Actions };

  std::shared_ptr<VCUpdateInfo> self();
  Row rowAt(int row) const;
  std::shared_ptr<platform::ui::TableViewCell> dequeue(platform::ui::TableView& tableView,
                                                       const char* identifier,
                                                       const platform::ui::IndexPath& indexPath);
  void chooseRows();
  void hiddenFooter();
  void reload();
  void close();

  std::int32_t cellVisible_ = 2;
  bool showWarningText_ = false;
  bool showInfoText_ = false;
  bool hideConfirmText_ = true;
  platform::ui::InterfaceOrientation currentRotation_ = platform::ui::InterfaceOrientation::Unknown;

  std::weak_ptr<platform::ui::TableView> tableView_;
  std::weak_ptr<platform::ui::View> viewFooter_;
  std::weak_ptr<platform::ui::Label> labelCopyright_;
  std::weak_ptr<platform::ui::Label> labelHotline_;
  std::weak_ptr<platform::ui::ImageView> imageBackground_;
};

}  // namespace orvek
