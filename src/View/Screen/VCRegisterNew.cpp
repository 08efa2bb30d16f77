/*
 * Runs the registration screen as the delegate and data source of a one-row table whose only cell
 * is the register form. The form hands its fields over through sendBackDataFromTF, which replaces
 * tempData_ whole. Every reload, including the one after a rotation, refills the cell from that
 * dictionary, so typed values survive. On confirm the two password entries must match; then the
 * account fields plus loginType go out as Request_Register, after Event_ShowLoadingView. Back and
 * quit pop the stack the screen runs in, and the terms page is pushed on that same stack.
 */
#include "View/Screen/VCRegisterNew.h"

#include <utility>

#include "Data/UserData.h"
#include "Orvek.h"
#include "Utility/EventNames.h"
#include "Utility/XUtility.h"
#include "View/Screen/CardFrame.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace orvek {

namespace {

using platform::ui::View;

// The payload defaults to an empty Value, so events without data need only a name.
void post(const char* name, platform::Value payload = {}) {
  platform::NotificationCenter::defaultCenter().post(name, std::move(payload));
}

// Returns a static empty Value for an absent key, so callers read a missing field the same way as
// a present one.
const platform::Value& valueAt(const platform::Dictionary& dict, const char* key) {
  static const platform::Value kMissing;
  const auto found = dict.find(key);
  return found == dict.end() ? kMissing : found->second;
}

}  // namespace

std::shared_ptr<VCRegisterNew> VCRegisterNew::self() {
  return std::static_pointer_cast<VCRegisterNew>(shared_from_this());
}

// Prefers the controller the screen is in, otherwise the handed-on one; the result may still be
// null.
std::shared_ptr<platform::ui::NavigationController> VCRegisterNew::navigation() const {
  auto navigation = navigationController();
  return navigation ? navigation : refNavController();
}

// --- Load and rotation ---------------------------------------------------------------------------

void VCRegisterNew::viewDidLayoutSubviews() {
  if (const auto table = tableView()) {
    // Shapes the card around the 504-point portrait form height on every layout pass.
    CardFrame::fit(*table, kPortraitRowHeight);
  }
}

void VCRegisterNew::viewDidLoad() {
  VCBase::viewDidLoad();
  // Ticked from the start: the form's accept button works only while the box is ticked, and
  // where the server hides the box the player could never tick it.
  tempData_ = platform::Dictionary{{CellRegisterHorizotal::kCheckbox, 1}};
  // Stored here and on every rotation, so that later scroll and row decisions know how the device
  // is held.
  currentRotation_ = platform::ui::Application::shared().statusBarOrientation();
  auto table = tableView();
  if (!table) {
    platform::Log::write("VCRegisterNew: the layout has no form table");
    return;
  }
  table->reloadData();
  // The screen is its own table delegate and data source; self() needs a shared_ptr owner by now.
  table->setDelegate(std::static_pointer_cast<TableViewDelegate>(self()));
  table->setDataSource(std::static_pointer_cast<TableViewDataSource>(self()));
  XUtility::setConstraintWidth(contraintWidth(), contraintHeight());
  XUtility::setUIForView(table);
  if (platform::ui::isLandscape(currentRotation_)) {
    // The form is taller than a landscape screen.
    table->setScrollEnabled(true);
  }
  // Sets the table's default row height to the view's height; heightForRow answers per row as
  // well.
  table->setRowHeight(view()->bounds().height());
  table->layoutIfNeeded();
}

void VCRegisterNew::willAnimateRotationToInterfaceOrientation(
    platform::ui::InterfaceOrientation orientation, double /*duration*/) {
  currentRotation_ = orientation;
  // The row is asked for again and filled from what the form handed over.
  if (auto table = tableView()) {
    table->reloadData();
  }
}

// --- Table ---------------------------------------------------------------------------------------

int VCRegisterNew::numberOfRows(platform::ui::TableView& /*tableView*/, int /*section*/) {
  // One row: the whole form is a single cell.
  return 1;
}

std::shared_ptr<platform::ui::TableViewCell> VCRegisterNew::cellForRow(
    platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<CellRegisterHorizotal>(
      tableView.dequeueReusableCell(kCellIdentifier, indexPath));
  // When the identifier gives no CellRegisterHorizotal, the problem is logged and null goes back
  // to the table.
  if (!cell) {
    platform::Log::write(std::string("VCRegisterNew: no \"") + kCellIdentifier +
                         "\" form in the layout");
    return nullptr;
  }
  cell->setDelegate(std::static_pointer_cast<CellRegisterHorizotalDelegate>(self()));
  // Filled from the stored dictionary every time, so a recreated cell shows what was typed before.
  cell->setDataForCell(tempData_, true);
  return cell;
}

std::optional<double> VCRegisterNew::heightForRow(platform::ui::TableView& /*tableView*/,
                                                  const platform::ui::IndexPath& /*indexPath*/) {
  // The game's portrait flag, not the device: a landscape game keeps its layout however the
  // device is held.
  if (Orvek::getInstance()->isPotrait()) {
    return kPortraitRowHeight;
  }
  // In a landscape game the row fills the view. For example, a view 414 points tall gives a
  // 414-point row.
  return view()->bounds().height();
}

void VCRegisterNew::didSelectRow(platform::ui::TableView& tableView,
                                 const platform::ui::IndexPath& indexPath) {
  // Deselected at once, so a tap leaves no highlight.
  tableView.deselectRow(indexPath, true);
}

// --- Form listener -------------------------------------------------------------------------------

void VCRegisterNew::sendBackDataFromTF(const platform::Dictionary& dict) {
  // This replaces the dictionary rather than merging into it. Any key the form leaves out is
  // dropped, including the initial checkbox tick.
  tempData_ = dict;
}

void VCRegisterNew::onBtnBackClicked() {
  if (auto stack = navigation()) {
    stack->popViewController(true);
  }
}

void VCRegisterNew::onBtnQuitClicked(const std::shared_ptr<View>& /*sender*/) {
  // Same pop as the form's own back button.
  onBtnBackClicked();
}

void VCRegisterNew::onConfirmClicked() {
  const std::string* password = valueAt(tempData_, CellRegisterHorizotal::kPassword).string();
  const std::string* confirm = valueAt(tempData_, CellRegisterHorizotal::kConfirmPass).string();
  // Before any field has been edited there is no password at all: that is a mismatch too.
  if (!password || !confirm || *password != *confirm) {
    // Only an alert is shown: no request is sent and tempData_ is left as it is.
    XUtility::getInstance()->showAlertBoxInView(view(), std::string(kPasswordMismatch));
    return;
  }
  // The confirmation and the terms box stay here: the server wants neither.
  platform::Dictionary payload{{"loginType", UserData::kLoginTypeAccount}};
  // All nine keys are inserted whatever their value, each run through setDefaultIfNull first, so
  // the payload always carries the full set.
  for (const char* key : {CellRegisterHorizotal::kLoginName, CellRegisterHorizotal::kPassword,
                          CellRegisterHorizotal::kTimeCmnd, CellRegisterHorizotal::kLocationCmnd,
                          CellRegisterHorizotal::kCmnd, CellRegisterHorizotal::kBirthday,
                          CellRegisterHorizotal::kAddress, CellRegisterHorizotal::kEmail,
                          CellRegisterHorizotal::kPhone}) {
    payload.insert_or_assign(key, XUtility::setDefaultIfNull(valueAt(tempData_, key)));
  }
  // The loading view is asked for before the request is posted; this screen does nothing further
  // with the reply.
  post(Event_ShowLoadingView);
  post(Request_Register, std::move(payload));
}

void VCRegisterNew::closeButtonClicked() {
  // The launcher may release this screen's popover while it hears the post.
  const auto keepAlive = self();
  // Posting before dismissing lets listeners act while the screen is still presented.
  post(Event_ATCloseVC);
  dismissViewController(true);
}

void VCRegisterNew::openTerms() {
  auto stack = navigation();
  auto terms = XUtility::getInstance()->getViewController(kTermsIdentifier);
  // Both the stack and the storyboard screen are needed. The log checks the stack first, so with
  // both missing it reports the missing controller.
  if (!stack || !terms) {
    platform::Log::write(std::string("VCRegisterNew: cannot open \"") + kTermsIdentifier +
                         (stack ? "\": no such screen in the storyboard"
                                : "\": no navigation controller to push it on"));
    return;
  }
  if (auto base = std::dynamic_pointer_cast<VCBase>(terms)) {
    // The terms screen is handed the same stack before it is pushed.
    base->setRefNavController(stack);
  }
  stack->pushViewController(terms, true);
}

// --- Storyboard bindings -------------------------------------------------------------------------

bool VCRegisterNew::connectOutlet(std::string_view name, const std::shared_ptr<View>& view) {
  if (name == "tableView") {
    // Only a TableView is kept; a view of another type leaves the outlet empty, and false is
    // returned.
    tableView_ = std::dynamic_pointer_cast<platform::ui::TableView>(view);
    return !tableView_.expired();
  }
  return VCBase::connectOutlet(name, view);
}

bool VCRegisterNew::connectConstraint(
    std::string_view name, const std::shared_ptr<platform::ui::LayoutConstraint>& constraint) {
  // Constraints are held weakly; false is returned when the storyboard passes none.
  if (name == "contraintWidth") {
    contraintWidth_ = constraint;
    return constraint != nullptr;
  }
  if (name == "contraintHeight") {
    contraintHeight_ = constraint;
    return constraint != nullptr;
  }
  return VCBase::connectConstraint(name, constraint);
}

platform::ui::OutletOwner::Action VCRegisterNew::actionNamed(std::string_view selector) {
  if (selector == "onBtnQuitClicked:") {
    // The returned action calls back into this screen through a raw this.
    return [this](const std::shared_ptr<View>& sender) { onBtnQuitClicked(sender); };
  }
  return VCBase::actionNamed(selector);
}

}  // namespace orvek
