#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "View/Screen/TopHeaderTableViewCellDelegate.h"
#include "View/Screen/TradeHistoryList.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Label;
class TableView;
class View;
}  // namespace platform::ui

namespace orvek {

// The full-screen trade history: the title bar, then the page on show as column titles, one row
// per record and the pager. The launcher presents it as the root of a navigation controller with
// a hidden bar, so the title bar's back button closes it, as does the scene's own close button
// (the title bar's close button stays hidden). It starts again at the first page each time it is
// about to be shown.
class VCHistoryTrade : public platform::ui::ViewController,
                       public platform::ui::TableViewDataSource,
                       public platform::ui::TableViewDelegate,
                       public TopHeaderTableViewCellDelegate,
                       public TradeHistoryList {
 public:
  static constexpr const char* kTitle = "LỊCH SỬ GIAO DỊCH";
  // The title bar's text, dark like the column titles below it.
  static constexpr const char* kTitleBarTextColor = "333333";
  static constexpr double kTitleBarHeight = 150;
  static constexpr double kRowHeight = 49;
  static constexpr const char* kColumnTitlesIdentifier = "CellMenuHistoryTrade";
  static constexpr const char* kRecordIdentifier = "CellDetailHistoryTrade";
  static constexpr const char* kPagerIdentifier = "CellButtonHistoryTrade";

  std::string className() const override { return "VCHistoryTrade"; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // The footer's hotline and copyright show only where the server hides the trade entries.
  void hiddenFooter();
  // Closes the screen: the launcher hears "evt_ATCloseVC", then the screen goes away.
  void buttonClose(const std::shared_ptr<platform::ui::View>& sender);

  // --- Title bar -----------------------------------------------------------------------------
  void delegateBackButton() override;
  // The screen hides the bar's close button.
  void delegateCloseButton() override {}

  // --- Table ---------------------------------------------------------------------------------
  // Section 0 is the title bar; section 1 the page.
  int numberOfSections(platform::ui::TableView& tableView) override;
  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(
      platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  std::optional<double> heightForRow(platform::ui::TableView& tableView,
                                     const platform::ui::IndexPath& indexPath) override;

  // --- Outlets -------------------------------------------------------------------------------
  std::shared_ptr<platform::ui::TableView> tableView() const { return tableView_.lock(); }
  std::shared_ptr<platform::ui::View> viewFooter() const { return viewFooter_.lock(); }
  std::shared_ptr<platform::ui::Label> labelHotline() const { return labelHotline_.lock(); }
  std::shared_ptr<platform::ui::Label> labelCopyright() const { return labelCopyright_.lock(); }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  Action actionNamed(std::string_view selector) override;

 protected:
  void reloadList() override;
  std::weak_ptr<TradeHistoryList> weakList() override { return self(); }

 private:
  std::shared_ptr<VCHistoryTrade> self();
  std::shared_ptr<platform::ui::TableViewCell> pageCell(platform::ui::TableView& tableView,
                                                        const platform::ui::IndexPath& indexPath);

  std::weak_ptr<platform::ui::TableView> tableView_;
  std::weak_ptr<platform::ui::View> viewFooter_;
  std::weak_ptr<platform::ui::Label> labelHotline_;
  std::weak_ptr<platform::ui::Label> labelCopyright_;
};

}  // namespace orvek
