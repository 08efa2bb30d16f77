#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "View/Screen/CellRegisterHorizotal.h"
#include "View/Screen/VCBase.h"
#include "platform/foundation/Value.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class LayoutConstraint;
class TableView;
}  // namespace platform::ui

namespace orvek {

// The registration screen: the account form in register mode, in a one-row table styled as the
// kit's card. It keeps what the form hands over, checks that the two passwords agree and asks
// for the registration on the event bus; the account-server client logs the player in (and
// closes the kit's screens) or toasts the server's message.
//
// Pushed by the login screen on its navigation controller; it pushes the terms page.
class VCRegisterNew : public VCBase,
                      public platform::ui::TableViewDataSource,
                      public platform::ui::TableViewDelegate,
                      public CellRegisterHorizotalDelegate {
 public:
  static constexpr const char* kCellIdentifier = "registerHorizotal";
  static constexpr const char* kTermsIdentifier = "RuleViewController";
  static constexpr const char* kPasswordMismatch = "Mật khẩu và xác nhận mật khẩu không khớp";
  // The form's height in a portrait game; otherwise the row is as high as the screen's view.
  static constexpr double kPortraitRowHeight = 504;

  std::string className() const override { return "VCRegisterNew"; }

  void viewDidLoad() override;
  // Fits the form's card to the screen it shows on.
  void viewDidLayoutSubviews() override;
  void willAnimateRotationToInterfaceOrientation(platform::ui::InterfaceOrientation orientation,
                                                 double duration) override;

  // Pops back to the login screen. Nothing in the kit's layouts wires it; the form's own quit
  // button reaches onBtnBackClicked.
  void onBtnQuitClicked(const std::shared_ptr<platform::ui::View>& sender);

  // The form as last handed over: {"checkbox": 1} until the first end of editing.
  const platform::Dictionary& tempData() const { return tempData_; }
  platform::ui::InterfaceOrientation currentRotation() const { return currentRotation_; }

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
  // The registration request: the passwords must agree; nothing else is checked here.
  void onConfirmClicked() override;
  void closeButtonClicked() override;
  void openTerms() override;

  // --- Outlets -------------------------------------------------------------------------------
  std::shared_ptr<platform::ui::TableView> tableView() const { return tableView_.lock(); }
  std::shared_ptr<platform::ui::LayoutConstraint> contraintWidth() const {
    return contraintWidth_.lock();
  }
  std::shared_ptr<platform::ui::LayoutConstraint> contraintHeight() const {
    return contraintHeight_.lock();
  }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  bool connectConstraint(
      std::string_view name,
      const std::shared_ptr<platform::ui::LayoutConstraint>& constraint) override;
  Action actionNamed(std::string_view selector) override;

 private:
  std::shared_ptr<VCRegisterNew> self();
  // The navigation controller the screen runs in; the one handed on when it is not (yet) in one.
  std::shared_ptr<platform::ui::NavigationController> navigation() const;

  platform::Dictionary tempData_;
  platform::ui::InterfaceOrientation currentRotation_ = platform::ui::InterfaceOrientation::Unknown;

  std::weak_ptr<platform::ui::TableView> tableView_;
  std::weak_ptr<platform::ui::LayoutConstraint> contraintWidth_;
  std::weak_ptr<platform::ui::LayoutConstraint> contraintHeight_;
};

}  // namespace orvek
