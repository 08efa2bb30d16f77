#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Controller/SupportForms.h"
#include "View/Screen/CellAssistanceGoldErrorDelegate.h"
#include "View/Screen/CellAssistanceHorizotalDelegate.h"
#include "View/Screen/VCBase.h"
#include "platform/foundation/Value.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class ImageView;
class TableView;
}  // namespace platform::ui

namespace orvek {

// The support screen: one table row holding the game-problem or the purchase-problem form, in a
// portrait or a landscape layout. A form's tab switches to the other form, its send hands the
// form to the account server ("feedback") and toasts the reply.
//
// Each form keeps its own dictionary, and the screen keeps each form's very object, so what the
// player typed survives a rotation, a reappearance or a switch to the other form and back.
class VCAssistance : public VCBase,
                     public platform::ui::TableViewDataSource,
                     public platform::ui::TableViewDelegate,
                     public CellAssistanceHorizotalDelegate,
                     public CellAssistanceGoldErrorDelegate {
 public:
  static constexpr const char* kStoryboardIdentifier = "VCAssistance";
  static constexpr const char* kCellIDGameH = "assistanceCellHorizotal";
  static constexpr const char* kCellIDGameV = "assistanceCellVertical";
  static constexpr const char* kCellIDGoldH = "assistanceGoldCellHorizotal";
  static constexpr const char* kCellIDGoldV = "assistanceGoldCellVertical";
  static constexpr const char* kBackgroundPortrait = "backgroundLogin";
  static constexpr const char* kBackgroundLandscape = "backgroundLoginVertical";
  static constexpr double kMinimumRowHeight = 500;

  std::string className() const override { return "VCAssistance"; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void willAnimateRotationToInterfaceOrientation(platform::ui::InterfaceOrientation orientation,
                                                 double duration) override;
  void setBackgroundImage();

  // 0 the game form, 1 the purchase form.
  std::int32_t type() const { return forms_.shown(); }
  platform::ui::InterfaceOrientation orientation() const { return orientation_; }
  const std::shared_ptr<platform::Dictionary>& dataGame() const { return forms_.game(); }
  const std::shared_ptr<platform::Dictionary>& dataGold() const { return forms_.purchase(); }

  // --- Scene actions -------------------------------------------------------------------------
  // Posts "evt_ATCloseVC" (the launcher restores its button), then dismisses.
  void onBtnClose(const std::shared_ptr<platform::ui::View>& sender);
  void onBtnBack(const std::shared_ptr<platform::ui::View>& sender);

  // --- Table ---------------------------------------------------------------------------------
  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(
      platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  std::optional<double> heightForRow(platform::ui::TableView& tableView,
                                     const platform::ui::IndexPath& indexPath) override;

  // --- Game form -----------------------------------------------------------------------------
  void sendBtnClicked(const std::shared_ptr<platform::Dictionary>& dict) override;
  void buttonErrorGameHorizotal(std::int32_t index) override;
  void buttonErrorGoldHorizotal(
      std::int32_t index, const std::shared_ptr<platform::Dictionary>& andDictionary) override;
  void closeViewGame() override;

  // --- Purchase form -------------------------------------------------------------------------
  void sendButtonClicked(const std::shared_ptr<platform::Dictionary>& dict) override;
  void buttonErrorGameAssistance(
      std::int32_t index, const std::shared_ptr<platform::Dictionary>& andDictionary) override;
  void buttonErrorGoldAssistance(std::int32_t index) override;
  void closeViewGold() override;

  // --- Outlets -------------------------------------------------------------------------------
  std::shared_ptr<platform::ui::ImageView> backgroundImage() const {
    return backgroundImage_.lock();
  }
  std::shared_ptr<platform::ui::TableView> tableView() const { return tableView_.lock(); }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  Action actionNamed(std::string_view selector) override;

 private:
  std::shared_ptr<VCAssistance> self();
  bool isLandscape() const { return platform::ui::isLandscape(orientation_); }
  // Rebuilds the row from the screen's dictionaries; the field being edited is written back
  // first, so a rotation or a reappearance keeps it.
  void reloadForm();
  void showForm(std::int32_t index);
  void reloadTable();
  std::shared_ptr<platform::ui::TableViewCell> gameForm(platform::ui::TableView& tableView,
                                                        const platform::ui::IndexPath& indexPath);
  std::shared_ptr<platform::ui::TableViewCell> purchaseForm(
      platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath);

  platform::ui::InterfaceOrientation orientation_ = platform::ui::InterfaceOrientation::Unknown;
  SupportForms forms_{SupportForms::Keeping::TheFormsOwn};

  std::weak_ptr<platform::ui::ImageView> backgroundImage_;
  std::weak_ptr<platform::ui::TableView> tableView_;
};

}  // namespace orvek
