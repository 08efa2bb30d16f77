/*
 * Runs the support screen as a one-row table whose cell is the game form or the purchase form, as
 * chosen by forms_, in a portrait or landscape layout. Appearance and rotation record the
 * orientation, swap the background image and rebuild the row. Each build fills the cell from the
 * dictionary forms_ keeps and then stores the cell's own dictionary back into forms_, so later
 * edits land there. The forms' delegate callbacks switch, send or close; switching and leaving go
 * through forms_ before the table is reloaded.
 */
#include "View/Screen/VCAssistance.h"

#include <algorithm>

#include "Controller/SupportForms.h"
#include "Utility/EventNames.h"
#include "Utility/ImageHelper.h"
#include "View/Screen/CellAssistanceGoldError.h"
#include "View/Screen/CellAssistanceHorizotal.h"
#include "View/Screen/SupportForm.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/packs/PlaceholderTextView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OutletBinding.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace orvek {

using platform::ui::TableView;
using platform::ui::TableViewCell;
using platform::ui::View;

std::shared_ptr<VCAssistance> VCAssistance::self() {
  return std::static_pointer_cast<VCAssistance>(shared_from_this());
}

// --- Load, appearance and rotation ---------------------------------------------------------------

void VCAssistance::viewDidLoad() {
  VCBase::viewDidLoad();
  // Each load starts from a fresh SupportForms, replacing the one the member was built with.
  forms_ = SupportForms(SupportForms::Keeping::TheFormsOwn);
  auto table = tableView();
  // Without a table nothing is laid out or loaded, and later reloads do nothing since tableView()
  // stays null.
  if (!table) {
    platform::Log::write("VCAssistance: the layout has no form table");
    return;
  }
  // The layout is drawn for a portrait screen; the screen may open in landscape. From here on
  // the views follow the screen's size through their autoresizing.
  for (const std::shared_ptr<View>& fill :
       {std::shared_ptr<View>(backgroundImage()), std::shared_ptr<View>(table)}) {
    // Only the views the layout provides are stretched to the root view's bounds.
    if (fill) {
      fill->setFrame(view()->bounds());
    }
  }
  // A clear table lets the background image, which fills the same bounds, show behind the form.
  table->setBackgroundColor(platform::ui::Color::clear());
  table->reloadData();
}

void VCAssistance::viewWillAppear(bool animated) {
  VCBase::viewWillAppear(animated);
  // Read before the background and cell identifiers are chosen, since both depend on it.
  orientation_ = platform::ui::Application::shared().statusBarOrientation();
  setBackgroundImage();
  if (auto navigation = navigationController()) {
    navigation->setNavigationBarHidden(true, animated);
  }
  reloadForm();
}

void VCAssistance::willAnimateRotationToInterfaceOrientation(
    platform::ui::InterfaceOrientation orientation, double /*duration*/) {
  orientation_ = orientation;
  setBackgroundImage();
  reloadForm();
}

void VCAssistance::setBackgroundImage() {
  if (auto background = backgroundImage()) {
    background->setImage(
        ImageHelper::getImageNamed(isLandscape() ? kBackgroundLandscape : kBackgroundPortrait));
  }
}

void VCAssistance::reloadForm() {
  auto table = tableView();
  if (!table) {
    return;
  }
  // Ending editing first makes the active field report its text before the cell is rebuilt;
  // otherwise that text would be lost.
  table->endEditing(true);
  table->reloadData();
}

// --- Table ---------------------------------------------------------------------------------------

int VCAssistance::numberOfRows(TableView& /*tableView*/, int /*section*/) {
  // One row, holding whichever form is shown.
  return 1;
}

std::optional<double> VCAssistance::heightForRow(TableView& /*tableView*/,
                                                 const platform::ui::IndexPath& /*indexPath*/) {
  // Never lower than the forms need; a lower screen scrolls.
  return std::max(kMinimumRowHeight, platform::ui::Screen::main().bounds().height());
}

std::shared_ptr<TableViewCell> VCAssistance::cellForRow(TableView& tableView,
                                                        const platform::ui::IndexPath& indexPath) {
  return forms_.showsGameForm() ? gameForm(tableView, indexPath)
                                : purchaseForm(tableView, indexPath);
}

std::shared_ptr<TableViewCell> VCAssistance::gameForm(TableView& tableView,
                                                      const platform::ui::IndexPath& indexPath) {
  // Landscape uses the "V" identifiers and portrait the "H" ones.
  const char* identifier = isLandscape() ? kCellIDGameV : kCellIDGameH;
  auto cell = std::dynamic_pointer_cast<CellAssistanceHorizotal>(
      tableView.dequeueReusableCell(identifier, indexPath));
  // A missing identifier or a cell of another class is logged and yields no cell.
  if (!cell) {
    platform::Log::write(std::string("VCAssistance: no \"") + identifier + "\" form in the layout");
    return nullptr;
  }
  cell->setBackgroundColor(platform::ui::Color::clear());
  cell->setDelegate(std::static_pointer_cast<CellAssistanceHorizotalDelegate>(self()));
  // Dereferences the kept game dictionary, so forms_ must hold one here.
  cell->setDataForCell(*forms_.game());
  // The form's own dictionary from now on: each end of editing lands in what the screen keeps.
  forms_.setGame(cell->dict());
  if (auto description = cell->tvGameError()) {
    SupportForm::styleDescription(*description, SupportForm::kScreenDescriptionColor);
  }
  return cell;
}

std::shared_ptr<TableViewCell> VCAssistance::purchaseForm(
    TableView& tableView, const platform::ui::IndexPath& indexPath) {
  const char* identifier = isLandscape() ? kCellIDGoldV : kCellIDGoldH;
  auto cell = std::dynamic_pointer_cast<CellAssistanceGoldError>(
      tableView.dequeueReusableCell(identifier, indexPath));
  if (!cell) {
    platform::Log::write(std::string("VCAssistance: no \"") + identifier + "\" form in the layout");
    return nullptr;
  }
  cell->setDelegate(std::static_pointer_cast<CellAssistanceGoldErrorDelegate>(self()));
  cell->setBackgroundColor(platform::ui::Color::clear());
  cell->setDataForCell(*forms_.purchase());
  // For the purchase form the cell's result, not a dict, is what the screen keeps.
  forms_.setPurchase(cell->result());
  return cell;
}

// --- Forms ---------------------------------------------------------------------------------------

void VCAssistance::showForm(std::int32_t index) {
  // forms_ changes the shown form first, so the reload builds the other cell.
  forms_.show(index);
  reloadTable();
}

void VCAssistance::reloadTable() {
  if (auto table = tableView()) {
    table->reloadData();
  }
}

void VCAssistance::sendBtnClicked(const std::shared_ptr<platform::Dictionary>& dict) {
  forms_.sendGame(dict);
}

void VCAssistance::buttonErrorGameHorizotal(std::int32_t index) {
  showForm(index);
}

// The game form hands over its dictionary with the index so forms_ keeps it while switching.
void VCAssistance::buttonErrorGoldHorizotal(
    std::int32_t index, const std::shared_ptr<platform::Dictionary>& andDictionary) {
  forms_.leaveGameForm(index, andDictionary);
  reloadTable();
}

void VCAssistance::sendButtonClicked(const std::shared_ptr<platform::Dictionary>& dict) {
  forms_.sendPurchase(dict);
}

void VCAssistance::buttonErrorGameAssistance(
    std::int32_t index, const std::shared_ptr<platform::Dictionary>& andDictionary) {
  forms_.leavePurchaseForm(index, andDictionary);
  reloadTable();
}

void VCAssistance::buttonErrorGoldAssistance(std::int32_t index) {
  showForm(index);
}

// Both forms' close buttons end in onBtnClose, with no sender.
void VCAssistance::closeViewGame() {
  onBtnClose(nullptr);
}

void VCAssistance::closeViewGold() {
  onBtnClose(nullptr);
}

// --- Closing -------------------------------------------------------------------------------------

void VCAssistance::onBtnClose(const std::shared_ptr<View>& /*sender*/) {
  // The launcher may release the navigation controller that holds this screen while it hears
  // the post.
  const auto keepAlive = self();
  // Posted before dismissing, while keepAlive still holds this screen.
  platform::NotificationCenter::defaultCenter().post(Event_ATCloseVC);
  dismissViewController(true);
}

void VCAssistance::onBtnBack(const std::shared_ptr<View>& /*sender*/) {
  // Outside a navigation controller the back button does nothing.
  if (auto navigation = navigationController()) {
    navigation->popViewController(true);
  }
}

// --- Storyboard bindings -------------------------------------------------------------------------

bool VCAssistance::connectOutlet(std::string_view name, const std::shared_ptr<View>& view) {
  using Screen = VCAssistance;
  using platform::ui::bindOutlet;
  // Unlisted outlet names are passed on to VCBase.
  static constexpr platform::ui::OutletEntry<Screen> kOutlets[] = {
      {"backgroundImage", &bindOutlet<&Screen::backgroundImage_>},
      {"tableView", &bindOutlet<&Screen::tableView_>},
  };
  if (const auto bound = platform::ui::connectFromTable(*this, name, view, kOutlets)) {
    return *bound;
  }
  return VCBase::connectOutlet(name, view);
}

platform::ui::OutletOwner::Action VCAssistance::actionNamed(std::string_view selector) {
  static constexpr platform::ui::ActionEntry<VCAssistance> kActions[] = {
      {"onBtnClose:", &VCAssistance::onBtnClose},
      {"onBtnBack:", &VCAssistance::onBtnBack},
  };
  if (auto action = platform::ui::actionFromTable(*this, selector, kActions)) {
    return action;
  }
  return VCBase::actionNamed(selector);
}

}  // namespace orvek
