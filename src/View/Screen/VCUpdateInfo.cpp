/*
 * Runs the account info screen as its table's data source and delegate: a header, an optional
 * profile warning, the contacts row, an optional info row and the actions row. On each appearance
 * chooseRows reads the user's email and phone state and the server's trade switch, setting
 * showWarningText_ and cellVisible_. numberOfRows and rowAt then map row indexes to row kinds from
 * those flags. hideConfirmText_ links the contacts row with the phone-code replies: a code request
 * reveals the code entry, while a confirmed code or a fresh appearance hides it. Edit buttons push
 * the profile screen; mail activation and sign-out are posted as requests.
 */
#include "View/Screen/VCUpdateInfo.h"

#include <utility>

#include "Data/SDKConfig.h"
#include "Data/UserData.h"
#include "Utility/EventNames.h"
#include "Utility/XUtility.h"
#include "View/Screen/CellFirstInfo.h"
#include "View/Screen/CellThirdInfo.h"
#include "View/Screen/TopHeaderTableViewCell.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OutletBinding.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace orvek {

namespace {

using platform::ui::IndexPath;
using platform::ui::View;

// Row heights in points, one per row kind; heightForRow picks among them through rowAt.
constexpr double kHeaderHeight = 150;
constexpr double kWarningHeight = 51;
constexpr double kContactsHeight = 175;
constexpr double kInfoHeight = 43;
constexpr double kActionsHeight = 80;
// The table never asks past its count; rows beyond the last known one take no room.
constexpr int kLastSizedRow = 4;

// Posts a notification with no payload on the default center.
void post(const char* name) {
  platform::NotificationCenter::defaultCenter().post(name);
}

using platform::ui::assignOutlet;

}  // namespace

std::shared_ptr<VCUpdateInfo> VCUpdateInfo::self() {
  return std::static_pointer_cast<VCUpdateInfo>(shared_from_this());
}

// --- Load, appearance and rotation ---------------------------------------------------------------

void VCUpdateInfo::viewDidLoad() {
  VCBase::viewDidLoad();
  auto table = tableView();
  if (!table) {
    platform::Log::write("VCUpdateInfo: the layout has no table");
    return;
  }
  // Registered at load, before any reload, so the header row can be dequeued by
  // TopHeaderTableViewCell's reuse identifier.
  TopHeaderTableViewCell::registerNibOn(*table);
  table->setBackgroundColor(platform::ui::Color::clear());
}

void VCUpdateInfo::viewWillAppear(bool animated) {
  VCBase::viewWillAppear(animated);
  currentRotation_ = platform::ui::Application::shared().statusBarOrientation();
  // chooseRows runs before reload, so the row count and row kinds match the user's current state.
  chooseRows();
  // Coming back from the profile edit screen starts the phone-code step over.
  hideConfirmText_ = true;
  hiddenFooter();
  reload();
}

void VCUpdateInfo::willAnimateRotationToInterfaceOrientation(
    platform::ui::InterfaceOrientation orientation, double /*duration*/) {
  currentRotation_ = orientation;
  reload();
}

void VCUpdateInfo::chooseRows() {
  const auto user = UserData::getInstance();
  // Complete only when both addresses are set and both are verified; failing any one of the four
  // checks marks the profile incomplete.
  const bool complete = !user->email().empty() && !user->phone().empty() && user->activeEmail() &&
                        user->activePhone();
  // The server's trade switch (true shows the trade entries) also governs the warning: a game
  // that hides trading does not nag about the profile either.
  showWarningText_ = !complete && SDKConfig::getInstance()->isHiddenTradeButton();
  // cellVisible_ counts rows below the header: 3 with the warning, 2 without.
  cellVisible_ = showWarningText_ ? 3 : 2;
}

void VCUpdateInfo::hiddenFooter() {
  const bool hidden = !SDKConfig::getInstance()->isHiddenTradeButton();
  if (auto footer = viewFooter()) {
    footer->setHidden(hidden);
  }
  if (auto label = labelCopyright()) {
    label->setHidden(hidden);
  }
  if (auto label = labelHotline()) {
    label->setHidden(hidden);
  }
}

void VCUpdateInfo::reload() {
  if (auto table = tableView()) {
    table->reloadData();
  }
}

// --- Table ---------------------------------------------------------------------------------------

int VCUpdateInfo::numberOfRows(platform::ui::TableView& /*tableView*/, int /*section*/) {
  // Adds 1 for the header: 4 rows with the warning, 3 without.
  return cellVisible_ + 1;
}

// Two examples: with the warning and no info row, rows 0 to 3 are Header, Warning, Contacts,
// Actions. Without either, rows 0 to 2 are Header, Contacts, Actions.
VCUpdateInfo::Row VCUpdateInfo::rowAt(int row) const {
  switch (row) {
    case 0:
      return Row::Header;
    case 1:
      return showWarningText_ ? Row::Warning : Row::Contacts;
    case 2:
      if (showWarningText_) {
        return Row::Contacts;
      }
      return showInfoText_ ? Row::Info : Row::Actions;
    case 3:
      return showWarningText_ && showInfoText_ ? Row::Info : Row::Actions;
    default:
      // Any index past 3 is treated as Actions.
      return Row::Actions;
  }
}

std::shared_ptr<platform::ui::TableViewCell> VCUpdateInfo::dequeue(
    platform::ui::TableView& tableView, const char* identifier, const IndexPath& indexPath) {
  // Logs and returns null when the identifier yields no cell. Otherwise it clears the cell's
  // background so the screen's own background shows through.
  auto cell = tableView.dequeueReusableCell(identifier, indexPath);
  if (!cell) {
    platform::Log::write(std::string("VCUpdateInfo: no \"") + identifier + "\" row in the layout");
    return nullptr;
  }
  cell->setBackgroundColor(platform::ui::Color::clear());
  return cell;
}

std::shared_ptr<platform::ui::TableViewCell> VCUpdateInfo::cellForRow(
    platform::ui::TableView& tableView, const IndexPath& indexPath) {
  switch (rowAt(indexPath.row)) {
    case Row::Header: {
      auto cell = std::dynamic_pointer_cast<TopHeaderTableViewCell>(
          dequeue(tableView, TopHeaderTableViewCell::kReuseIdentifier, indexPath));
      if (cell) {
        cell->setDelegate(std::static_pointer_cast<TopHeaderTableViewCellDelegate>(self()));
        // The back button closes: this screen is the root of its navigation controller.
        cell->setTitleData(kTitle, true, false);
      }
      return cell;
    }
    case Row::Warning: {
      auto cell = std::dynamic_pointer_cast<CellFirstInfo>(
          dequeue(tableView, kFirstInfoIdentifier, indexPath));
      if (cell) {
        cell->setDataForCell(kWarning);
      }
      return cell;
    }
    case Row::Contacts: {
      auto cell = std::dynamic_pointer_cast<CellSecondInfo>(
          dequeue(tableView, kSecondInfoIdentifier, indexPath));
      if (cell) {
        cell->setDelegate(std::static_pointer_cast<CellSecondInfoDelegate>(self()));
        // hideConfirmText_ decides whether the contacts row shows the phone-code entry.
        cell->setDataForCell(hideConfirmText_);
      }
      return cell;
    }
    case Row::Info:
      // The info row takes no data and no delegate.
      return dequeue(tableView, kThirdInfoIdentifier, indexPath);
    case Row::Actions: {
      auto cell = std::dynamic_pointer_cast<CellFourthInfo>(
          dequeue(tableView, kFourthInfoIdentifier, indexPath));
      if (cell) {
        cell->setDelegate(std::static_pointer_cast<CellFourthInfoDelegate>(self()));
        cell->setHiddenButton();
      }
      return cell;
    }
  }
  // Reached only if rowAt gives a value outside the five cases.
  return nullptr;
}

std::optional<double> VCUpdateInfo::heightForRow(platform::ui::TableView& /*tableView*/,
                                                 const IndexPath& indexPath) {
  // Row 5 and beyond get 0.0 without consulting rowAt.
  if (indexPath.row > kLastSizedRow) {
    return 0.0;
  }
  switch (rowAt(indexPath.row)) {
    case Row::Header:
      return kHeaderHeight;
    case Row::Warning:
      return kWarningHeight;
    case Row::Contacts:
      return kContactsHeight;
    case Row::Info:
      return kInfoHeight;
    case Row::Actions:
      return kActionsHeight;
  }
  return std::nullopt;
}

// --- Closing and navigation ----------------------------------------------------------------------

void VCUpdateInfo::close() {
  // The launcher may release the presented navigation controller while it hears the post.
  const auto keepAlive = self();
  // Posting first lets listeners act before the dismissal starts.
  post(Event_ATCloseVC);
  dismissViewController(true);
}

void VCUpdateInfo::delegateBackButton() {
  // Back closes just as the close button does; this screen never pops itself.
  close();
}

void VCUpdateInfo::delegateCloseButton() {
  close();
}

void VCUpdateInfo::CloseBtnClicked(const std::shared_ptr<View>& /*sender*/) {
  close();
}

void VCUpdateInfo::backBtnClicked(const std::shared_ptr<View>& /*sender*/) {}

void VCUpdateInfo::navigateToUpdateProfile() {
  // Only the handed-on controller is used, not navigationController(). The screen is checked
  // first, then the controller.
  auto navigation = refNavController();
  auto screen = XUtility::getInstance()->getViewController(kUpdateProfileIdentifier);
  if (!screen) {
    platform::Log::write(std::string("VCUpdateInfo: cannot open \"") + kUpdateProfileIdentifier +
                         "\": no such screen in the storyboard");
    return;
  }
  if (!navigation) {
    platform::Log::write(std::string("VCUpdateInfo: cannot open \"") + kUpdateProfileIdentifier +
                         "\": no navigation controller to push it on");
    return;
  }
  navigation->pushViewController(screen, true);
  // The pushed screen is handed the same controller, after the push.
  if (auto base = std::dynamic_pointer_cast<VCBase>(screen)) {
    base->setRefNavController(navigation);
  }
}

// --- Listeners -----------------------------------------------------------------------------------

void VCUpdateInfo::buttonUpdatePhoneDelegate() {
  // All three edit buttons lead to the same profile screen.
  navigateToUpdateProfile();
}

void VCUpdateInfo::buttonUpdateMailDelegate() {
  navigateToUpdateProfile();
}

void VCUpdateInfo::buttonEditInfoClicked() {
  navigateToUpdateProfile();
}

void VCUpdateInfo::buttonActiveMailDelegate() {
  // The screen stays as it is: the address counts as verified only after the player follows
  // the mail, which the next login reply tells.
  post(Event_ShowLoadingView);
  // The loading view is asked for before the activation request is posted.
  post(Request_ActiveEmail);
}

void VCUpdateInfo::buttonSignOutClicked() {
  // The launcher closes the kit's screens once the logout succeeds.
  post(Event_ShowLoadingView);
  // The loading view is asked for before the logout request is posted.
  post(Request_Logout);
}

void VCUpdateInfo::buttonActivePhoneDelegate(const std::optional<std::string>& message) {
  // The reply's message, if any, is shown whatever the outcome.
  XUtility::getInstance()->showAlertBoxInView(view(), message);
  // Whatever the reply said, the player may still receive a code: let them type it.
  hideConfirmText_ = false;
  reload();
}

void VCUpdateInfo::buttonConfirmPhoneDelegate(const std::optional<std::string>& message,
                                              std::int32_t andStatus) {
  XUtility::getInstance()->showAlertBoxInView(view(), message);
  // Only status 1 counts as confirmed; any other status leaves the phone unverified and the code
  // entry open.
  if (andStatus != 1) {
    return;
  }
  // The phone is marked verified locally. The rows are not chosen again until the next appearance,
  // when chooseRows sees the change.
  UserData::getInstance()->setActivePhone(true);
  hideConfirmText_ = true;
  reload();
}

// --- Storyboard bindings -------------------------------------------------------------------------

bool VCUpdateInfo::connectOutlet(std::string_view name, const std::shared_ptr<View>& view) {
  // Typed outlets go through assignOutlet. viewFooter is a plain View, so it is stored directly.
  if (name == "tableView") {
    return assignOutlet(tableView_, view);
  }
  if (name == "viewFooter") {
    viewFooter_ = view;
    return view != nullptr;
  }
  if (name == "labelCopyright") {
    return assignOutlet(labelCopyright_, view);
  }
  if (name == "labelHotline") {
    return assignOutlet(labelHotline_, view);
  }
  if (name == "imageBackground") {
    return assignOutlet(imageBackground_, view);
  }
  return VCBase::connectOutlet(name, view);
}

platform::ui::OutletOwner::Action VCUpdateInfo::actionNamed(std::string_view selector) {
  // Selectors keep the trailing colon; anything else falls to VCBase.
  if (selector == "CloseBtnClicked:") {
    return [this](const std::shared_ptr<View>& sender) { CloseBtnClicked(sender); };
  }
  if (selector == "backBtnClicked:") {
    return [this](const std::shared_ptr<View>& sender) { backBtnClicked(sender); };
  }
  return VCBase::actionNamed(selector);
}

}  // namespace orvek
