#include "View/Screen/VCUpdateProfile.h"

#include <utility>

#include "Controller/ProfileUpdate.h"
#include "Data/UserData.h"
#include "Utility/EventNames.h"
#include "Utility/StringHelper.h"
#include "Utility/XUtility.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OutletBinding.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace orvek {

namespace {

using platform::ui::View;
using Form = CellRegisterHorizotal;

constexpr double kPanelBorderWidth = 2;

std::string textAt(const platform::Dictionary& dict, const char* key) {
  const auto found = dict.find(key);
  return found == dict.end() ? std::string() : XUtility::setDefaultIfNull(found->second);
}

// The form as the player's record has it. No password, confirmation or terms box: the form
// starts with empty password fields and its box unticked.
platform::Dictionary formFromRecord() {
  const auto user = UserData::getInstance();
  return platform::Dictionary{
      {Form::kLoginName, user->userName()},
      {Form::kEmail, user->email()},
      {Form::kPhone, user->phone()},
      {Form::kAddress, user->address()},
      {Form::kBirthday, user->birthday()},
      {Form::kCmnd, user->CMND()},
      {Form::kLocationCmnd, user->CMNDLocation()},
      {Form::kTimeCmnd, user->CMNDDate()},
  };
}

}  // namespace

std::shared_ptr<VCUpdateProfile> VCUpdateProfile::self() {
  return std::static_pointer_cast<VCUpdateProfile>(shared_from_this());
}

// --- Load, appearance and rotation ---------------------------------------------------------------

void VCUpdateProfile::viewDidLoad() {
  VCBase::viewDidLoad();
  auto table = tableView();
  if (!table) {
    platform::Log::write("VCUpdateProfile: the layout has no form table");
    return;
  }
  table->setDelegate(std::static_pointer_cast<TableViewDelegate>(self()));
  table->setDataSource(std::static_pointer_cast<TableViewDataSource>(self()));
}

void VCUpdateProfile::viewWillAppear(bool animated) {
  VCBase::viewWillAppear(animated);
  showPanel(false);
  if (auto field = tfConfirmPass()) {
    field->setText("");
  }
  if (auto panel = viewConfirmPass()) {
    panel->layer().borderWidth = kPanelBorderWidth;
    panel->layer().borderColor = platform::ui::Color::gray();
  }
  currentRotation_ = platform::ui::Application::shared().statusBarOrientation();
  // The record may have changed since the last appearance; edits that were not sent are dropped.
  tempData_ = formFromRecord();
  reload();
}

void VCUpdateProfile::willAnimateRotationToInterfaceOrientation(
    platform::ui::InterfaceOrientation orientation, double /*duration*/) {
  currentRotation_ = orientation;
  // The other layout is filled from what the form handed over.
  reload();
}

void VCUpdateProfile::reload() {
  if (auto table = tableView()) {
    table->reloadData();
  }
}

void VCUpdateProfile::showPanel(bool shown) {
  if (auto panel = viewConfirmPass()) {
    panel->setHidden(!shown);
  }
}

// --- Table ---------------------------------------------------------------------------------------

int VCUpdateProfile::numberOfRows(platform::ui::TableView& /*tableView*/, int /*section*/) {
  return 1;
}

std::shared_ptr<platform::ui::TableViewCell> VCUpdateProfile::cellForRow(
    platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) {
  const char* identifier =
      platform::ui::isPortrait(currentRotation_) ? kPortraitIdentifier : kLandscapeIdentifier;
  auto cell = std::dynamic_pointer_cast<Form>(tableView.dequeueReusableCell(identifier, indexPath));
  if (!cell) {
    platform::Log::write(std::string("VCUpdateProfile: no \"") + identifier +
                         "\" form in the layout");
    return nullptr;
  }
  cell->setDelegate(std::static_pointer_cast<CellRegisterHorizotalDelegate>(self()));
  cell->setDataForCell(tempData_, false);
  return cell;
}

std::optional<double> VCUpdateProfile::heightForRow(platform::ui::TableView& /*tableView*/,
                                                    const platform::ui::IndexPath& /*indexPath*/) {
  const double screen = platform::ui::Screen::main().bounds().height();
  if (platform::ui::isLandscape(currentRotation_)) {
    return screen < kLandscapeMinimumScreen ? kLandscapeRowHeight : screen;
  }
  return screen < kPortraitMinimumScreen ? kPortraitRowHeight : screen;
}

void VCUpdateProfile::didSelectRow(platform::ui::TableView& tableView,
                                   const platform::ui::IndexPath& indexPath) {
  tableView.deselectRow(indexPath, true);
}

// --- Form listener -------------------------------------------------------------------------------

void VCUpdateProfile::sendBackDataFromTF(const platform::Dictionary& dict) {
  tempData_ = dict;
}

void VCUpdateProfile::onBtnBackClicked() {
  auto stack = navigationController();
  if (!stack) {
    stack = refNavController();
  }
  if (stack) {
    stack->popViewController(true);
  }
}

void VCUpdateProfile::closeButtonClicked() {
  // The launcher may release the presented navigation controller while it hears the post.
  const auto keepAlive = self();
  platform::NotificationCenter::defaultCenter().post(Event_ATCloseVC);
  dismissViewController(true);
}

void VCUpdateProfile::keepVerifiedPhone() {
  const auto user = UserData::getInstance();
  if (user->activePhone()) {
    tempData_.insert_or_assign(Form::kPhone, user->phone());
  }
}

void VCUpdateProfile::onConfirmClicked() {
  keepVerifiedPhone();
  const std::string password = textAt(tempData_, Form::kPassword);
  if (password != textAt(tempData_, Form::kConfirmPass)) {
    XUtility::getInstance()->showAlertBoxInView(view(), std::string(kPasswordMismatch));
    return;
  }
  if (!UserData::getInstance()->password().empty()) {
    // The server wants the current password first; the panel sends the update.
    showPanel(true);
    return;
  }
  // Without a password on file the confirmation of the new one goes as it is.
  send(tempData_, password, false);
}

void VCUpdateProfile::confirmPassClicked(const std::shared_ptr<View>& /*sender*/) {
  keepVerifiedPhone();
  auto field = tfConfirmPass();
  // The current password goes in the request only: the form keeps the confirmation the player
  // typed, so that an attempt the server refuses can be confirmed and sent again as it is.
  platform::Dictionary request = tempData_;
  request.insert_or_assign(Form::kConfirmPass,
                           StringHelper::base64Encode(field ? field->text() : std::string()));
  send(request, textAt(tempData_, Form::kPassword), true);
}

void VCUpdateProfile::callUpdateWithConfirmPass(const std::string& confirmPass) {
  platform::Dictionary request = tempData_;
  request.insert_or_assign(Form::kConfirmPass, confirmPass);
  send(request, textAt(tempData_, Form::kPassword), false);
}

// --- The update ----------------------------------------------------------------------------------

void VCUpdateProfile::send(const platform::Dictionary& request, const std::string& newPassword,
                           bool fromPanel) {
  // The records follow the answer even when the screen has closed meanwhile; only the
  // screen's own part waits for a screen.
  std::weak_ptr<VCUpdateProfile> weak = self();
  ProfileUpdate::send(request, newPassword, [weak, fromPanel](bool made) {
    if (auto screen = weak.lock()) {
      screen->showOutcome(made, fromPanel);
    }
  });
}

void VCUpdateProfile::showOutcome(bool made, bool fromPanel) {
  if (fromPanel) {
    showPanel(false);
  }
  if (made) {
    tempData_.insert_or_assign(Form::kPassword, std::string());
    tempData_.insert_or_assign(Form::kConfirmPass, std::string());
    reload();
  }
}

// --- Storyboard bindings -------------------------------------------------------------------------

bool VCUpdateProfile::connectOutlet(std::string_view name, const std::shared_ptr<View>& view) {
  if (name == "tableView") {
    return platform::ui::assignOutlet(tableView_, view);
  }
  if (name == "viewConfirmPass") {
    viewConfirmPass_ = view;
    return view != nullptr;
  }
  if (name == "tfConfirmPass") {
    return platform::ui::assignOutlet(tfConfirmPass_, view);
  }
  return VCBase::connectOutlet(name, view);
}

platform::ui::OutletOwner::Action VCUpdateProfile::actionNamed(std::string_view selector) {
  if (selector == "confirmPassClicked:") {
    return [this](const std::shared_ptr<View>& sender) { confirmPassClicked(sender); };
  }
  return VCBase::actionNamed(selector);
}

}  // namespace orvek
