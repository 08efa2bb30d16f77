/*
 * Shows the trade history in a two-section table. Section 0 holds a single title-bar cell, and
 * section 1 holds the page that the TradeHistoryList base lays out through rowCount and rowAt,
 * which calls reloadList to redraw. viewDidLoad registers the title bar's nib and makes the screen
 * the table's data source and delegate. viewWillAppear hides the navigation bar, restarts the
 * history and sets the footer. The back button and the close action both post the close event and
 * dismiss.
 */
#include "View/Screen/VCHistoryTrade.h"

#include <utility>

#include "Data/SDKConfig.h"
#include "Utility/EventNames.h"
#include "Utility/XUtility.h"
#include "View/Screen/CellButtonHistoryTrade.h"
#include "View/Screen/CellDetailHistoryTrade.h"
#include "View/Screen/TopHeaderTableViewCell.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

namespace orvek {

namespace {

using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using platform::ui::View;

// Any section other than this one is treated as the page.
constexpr int kTitleBarSection = 0;

}  // namespace

std::shared_ptr<VCHistoryTrade> VCHistoryTrade::self() {
  return std::static_pointer_cast<VCHistoryTrade>(shared_from_this());
}

// --- Opening and closing -------------------------------------------------------------------------

void VCHistoryTrade::viewDidLoad() {
  ViewController::viewDidLoad();
  auto table = tableView();
  if (!table) {
    // Without the table the screen still loads, but nothing is registered or wired, so no rows
    // show.
    platform::Log::write("VCHistoryTrade: the layout has no history table");
    return;
  }
  // Registered before the table gets its data source, so that the first load can dequeue the bar.
  TopHeaderTableViewCell::registerNibOn(*table);
  table->setDataSource(std::static_pointer_cast<TableViewDataSource>(self()));
  table->setDelegate(std::static_pointer_cast<TableViewDelegate>(self()));
}

void VCHistoryTrade::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  if (auto navigation = navigationController()) {
    navigation->setNavigationBarHidden(true, false);
  }
  startHistory(true);
  hiddenFooter();
}

void VCHistoryTrade::hiddenFooter() {
  // Hiding is the inverse of the config's flag, so the footer shows only when isHiddenTradeButton
  // is true. The labels are cast to View so that all three go in one list, and missing ones are
  // skipped.
  const bool hidden = !SDKConfig::getInstance()->isHiddenTradeButton();
  for (const auto& view : {viewFooter(), std::shared_ptr<View>(labelHotline()),
                           std::shared_ptr<View>(labelCopyright())}) {
    if (view) {
      view->setHidden(hidden);
    }
  }
}

void VCHistoryTrade::delegateBackButton() {
  // The launcher may release the navigation controller that holds this screen while it hears
  // the post.
  const auto keepAlive = self();
  platform::NotificationCenter::defaultCenter().post(Event_ATCloseVC);
  dismissViewController(true);
}

void VCHistoryTrade::buttonClose(const std::shared_ptr<View>& /*sender*/) {
  delegateBackButton();
}

void VCHistoryTrade::reloadList() {
  if (auto table = tableView()) {
    table->reloadData();
  }
}

// --- Table ---------------------------------------------------------------------------------------

int VCHistoryTrade::numberOfSections(TableView& /*tableView*/) {
  // Always two, even with no records; the page section then has whatever rowCount reports.
  return 2;
}

int VCHistoryTrade::numberOfRows(TableView& /*tableView*/, int section) {
  return section == kTitleBarSection ? 1 : rowCount();
}

std::shared_ptr<TableViewCell> VCHistoryTrade::cellForRow(TableView& tableView,
                                                          const IndexPath& indexPath) {
  std::shared_ptr<TableViewCell> cell;
  if (indexPath.section == kTitleBarSection) {
    auto bar = std::dynamic_pointer_cast<TopHeaderTableViewCell>(
        tableView.dequeueReusableCell(TopHeaderTableViewCell::kReuseIdentifier, indexPath));
    if (bar) {
      bar->setTitleData(kTitle, true, false);
      // The bar's own white would vanish on this screen's light background.
      bar->setTextColor(XUtility::getInstance()->colorWithHexString(kTitleBarTextColor));
      bar->setDelegate(std::static_pointer_cast<TopHeaderTableViewCellDelegate>(self()));
    }
    cell = bar;
  } else {
    // Page rows are chosen by the kind that rowAt gives.
    cell = pageCell(tableView, indexPath);
  }
  if (cell) {
    // Every cell is made clear so that the screen's own background shows behind each row.
    cell->setBackgroundColor(platform::ui::Color::clear());
  }
  return cell;
}

std::shared_ptr<TableViewCell> VCHistoryTrade::pageCell(TableView& tableView,
                                                        const IndexPath& indexPath) {
  const Row row = rowAt(indexPath.row);
  switch (row.kind) {
    case RowKind::ColumnTitles:
      return tableView.dequeueReusableCell(kColumnTitlesIdentifier, indexPath);
    case RowKind::Pager: {
      auto pager = std::dynamic_pointer_cast<CellButtonHistoryTrade>(
          tableView.dequeueReusableCell(kPagerIdentifier, indexPath));
      if (pager) {
        pager->setDelegate(std::static_pointer_cast<CellButtonHistoryTradeDelegate>(self()));
        pager->setDataForCell(resultTotalPage(), resultCurrentPage());
      }
      return pager;
    }
    case RowKind::Record:
    case RowKind::Blank: {
      // A blank row is one the table still counts from the page before while the next one is
      // awaited: an empty record row until the reply reloads the list.
      auto record = std::dynamic_pointer_cast<CellDetailHistoryTrade>(
          tableView.dequeueReusableCell(kRecordIdentifier, indexPath));
      if (record) {
        // One shared default model serves every blank row, so blank rows show its default fields.
        static const TransitionModel kEmpty;
        const TransitionModel& model = row.record ? *row.record : kEmpty;
        record->setDataForCell(model.transitionId(), model.timeTransition(), model.typeTransition(),
                               model.amount(), model.urlIcon());
      }
      return record;
    }
  }
  // Reached only for a kind outside the enum's cases.
  return nullptr;
}

std::optional<double> VCHistoryTrade::heightForRow(TableView& /*tableView*/,
                                                   const IndexPath& indexPath) {
  // The title bar is 150 points; every page row, including the column titles and the pager, is 49.
  return indexPath.section == kTitleBarSection ? kTitleBarHeight : kRowHeight;
}

// --- Storyboard bindings -------------------------------------------------------------------------

bool VCHistoryTrade::connectOutlet(std::string_view name, const std::shared_ptr<View>& view) {
  if (name == "tableView") {
    // A view of another type leaves the outlet empty and reports failure.
    tableView_ = std::dynamic_pointer_cast<TableView>(view);
    return !tableView_.expired();
  }
  if (name == "viewFooter") {
    viewFooter_ = view;
    return view != nullptr;
  }
  if (name == "labelHotline" || name == "labelCopyright") {
    auto label = std::dynamic_pointer_cast<platform::ui::Label>(view);
    (name == "labelHotline" ? labelHotline_ : labelCopyright_) = label;
    return label != nullptr;
  }
  return ViewController::connectOutlet(name, view);
}

platform::ui::OutletOwner::Action VCHistoryTrade::actionNamed(std::string_view selector) {
  // Returns a lambda capturing this, so the action is valid only while the screen lives.
  if (selector == "buttonClose:") {
    return [this](const std::shared_ptr<View>& sender) { buttonClose(sender); };
  }
  return ViewController::actionNamed(selector);
}

}  // namespace orvek
