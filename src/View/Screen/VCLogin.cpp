/*
 * Runs the login screen: viewDidLoad styles the controls, applies the orientation layout, installs
 * a background tap and an orientation observer, and asks for a configuration refresh, while
 * viewWillAppear reloads the remembered accounts and prefills the fields with the last one. The
 * login buttons post a busy event and then a request on the notification center. Register,
 * forgot-password and the web Facebook sign-in push storyboard screens instead. The picker and its
 * OK and Cancel buttons share one hidden state, and arrRememberedAccount_ is the one list that the
 * picker's data source, its delegate and the OK button all index.
 */
#include "View/Screen/VCLogin.h"

#include <cstddef>
#include <utility>

#include "Controller/APIHandler.h"
#include "Data/SDKConfig.h"
#include "Data/UserData.h"
#include "Orvek.h"
#include "Utility/EventNames.h"
#include "Utility/XUtility.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OutletBinding.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

namespace orvek {

namespace {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::LayoutConstraint;
using platform::ui::View;

// Posts on the default center; a request with no payload sends a default-constructed
// platform::Value.
void post(const char* name, platform::Value payload = {}) {
  platform::NotificationCenter::defaultCenter().post(name, std::move(payload));
}

// Constraints are held weakly, so one the storyboard never connected, or one already released, is
// skipped rather than dereferenced.
void setConstant(const std::weak_ptr<LayoutConstraint>& constraint, double constant) {
  if (auto strong = constraint.lock()) {
    strong->setConstant(constant);
  }
}

// Clips both the view and its layer so the corner radii set later also cut the content; a null
// outlet is ignored.
void clipToBounds(const std::shared_ptr<View>& view) {
  if (view) {
    view->setClipsToBounds(true);
    view->layer().masksToBounds = true;
  }
}

}  // namespace

// Casts the base's shared_from_this to this type, so it only works once a shared_ptr owns the
// screen, never from the constructor.
std::shared_ptr<VCLogin> VCLogin::self() {
  return std::static_pointer_cast<VCLogin>(shared_from_this());
}

// --- Load and appearance -------------------------------------------------------------------------

void VCLogin::viewDidLoad() {
  VCBase::viewDidLoad();
  styleControls();
  // Applies the constraint constants for the game's current orientation before the layout passes
  // below, so the first layout already uses them.
  orientationChanged();
  // The picker group starts closed; only accountPicker opens it.
  setPickerGroupHidden(true);
  if (auto background = viewBg()) {
    background->layoutIfNeeded();
  }
  view()->layoutIfNeeded();
  // The screen is shown over the game, inside the launcher's popover: the navigation controller
  // must not paint over what lies behind the card.
  auto navigation = navigationController();
  // When the screen is not inside a navigation controller, the one recorded through
  // setRefNavController is used instead.
  if (!navigation) {
    navigation = refNavController();
  }
  if (navigation) {
    navigation->view()->setBackgroundColor(Color::clear());
  }
  XUtility::setUIForView(viewBG());

  // The closure captures only a weak pointer: the screen owns backgroundTap_, which owns the
  // closure, so a strong capture would form a cycle and the screen would never be released.
  std::weak_ptr<VCLogin> weak = self();
  backgroundTap_ = std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](const std::shared_ptr<platform::ui::GestureRecognizer>&) {
        if (auto strong = weak.lock()) {
          strong->hideKeyboardOrCollection();
        }
      });
  view()->addGestureRecognizer(backgroundTap_);

  const auto utility = XUtility::getInstance();
  // Each field gets the clear background, the screen as delegate for Return handling in
  // textFieldShouldReturn, and the utility's destroyDefaultUITextField treatment; a missing outlet
  // is skipped.
  for (const auto& field : {tfUserName(), tfPassword()}) {
    if (field) {
      field->setBackgroundColor(Color::clear());
      field->setDelegate(std::static_pointer_cast<TextFieldDelegate>(self()));
      utility->destroyDefaultUITextField(field);
    }
  }
  // Later rotations re-run orientationChanged through this observer.
  observeOrientation();
  // Each opening refreshes the configuration; the reply fills SDKConfig on its own, so there is
  // nothing for the screen to do with it.
  APIHandler::getInstance()->processSDKConfigCallBack(platform::Value(),
                                                      [](bool, const platform::Value&) {});
}

void VCLogin::styleControls() {
  // On pad the buttons get radius 15 and the field borders are rounded to 15 with a 0.5 border;
  // elsewhere the buttons get radius 5 and the borders are left as the storyboard made them.
  const bool pad = platform::Device::current().isPad();
  const double buttonRadius = pad ? 15 : 5;
  if (auto close = BtnClose()) {
    close->layer().borderColor = Color::orange();
  }
  if (pad) {
    for (const auto& frame : {borderUsername(), borderPassword()}) {
      if (frame) {
        frame->layer().cornerRadius = 15;
        frame->layer().borderWidth = 0.5;
      }
    }
  }
  // The buttons are converted to View pointers so one initializer list can hold all four; without
  // clipping the corner radii would not show.
  for (const std::shared_ptr<View>& view :
       {borderUsername(), borderPassword(), std::shared_ptr<View>(buttonLogin()),
        std::shared_ptr<View>(buttonRegister())}) {
    clipToBounds(view);
  }
  for (const auto& button : {buttonLogin(), buttonRegister()}) {
    if (button) {
      button->layer().cornerRadius = buttonRadius;
      button->layer().borderColor = Color::gray();
    }
  }
  if (auto reg = buttonRegister()) {
    // Only the register button gets a border width and a gray shadow: 0.5 wide on pad, 1
    // elsewhere.
    reg->layer().borderWidth = pad ? 0.5 : 1;
    reg->layer().shadowColor = Color::gray();
    reg->layer().shadowRadius = 3;
  }
}

void VCLogin::observeOrientation() {
  // The platform posts every rotation; there is nothing to switch on first.
  orientationObserver_ = std::make_shared<int>(0);
  // Weak capture, so a rotation posted after the screen is released does nothing.
  std::weak_ptr<VCLogin> weak = self();
  platform::NotificationCenter::defaultCenter().addObserver(
      orientationObserver_, std::string(platform::ui::DeviceOrientationDidChangeNotification),
      [weak] {
        if (auto strong = weak.lock()) {
          strong->orientationChanged();
        }
      });
}

void VCLogin::viewWillAppear(bool animated) {
  VCBase::viewWillAppear(animated);
  // Re-applies the layout in case the game's orientation changed while another screen was on top,
  // and closes any picker left open.
  orientationChanged();
  setPickerGroupHidden(true);
  auto picker = pickerView();
  if (picker) {
    // Delegate and data source are set before the reload, so reloadAllComponents asks this screen
    // for the rows of the fresh list.
    picker->setDelegate(std::static_pointer_cast<PickerViewDelegate>(self()));
    picker->setDataSource(std::static_pointer_cast<PickerViewDataSource>(self()));
  }
  // Reloaded on every appearance, so the picker and the prefill below follow the stored list as it
  // is now.
  arrRememberedAccount_ = APIHandler::getInstance()->loadRememberedAccont();
  if (picker) {
    picker->reloadAllComponents();
  }
  if (auto reg = buttonRegister()) {
    reg->setHidden(false);
  }
  // With no remembered account the fields keep whatever they held and the picker has no rows.
  if (arrRememberedAccount_.empty()) {
    return;
  }
  // The latest account remembered is the one the player most likely wants back.
  const int last = static_cast<int>(arrRememberedAccount_.size()) - 1;
  if (picker) {
    picker->selectRow(last, 0, true);
  }
  const AccountModel& account = arrRememberedAccount_.back();
  if (auto field = tfPassword()) {
    field->setText(account.password());
  }
  if (auto field = tfUserName()) {
    field->setText(account.username());
  }
}

// --- Orientation -------------------------------------------------------------------------------

void VCLogin::orientationChanged() {
  // isPotrait is true in portrait, so its negation is the landscape flag.
  setUIBaseOnOrientation(!Orvek::getInstance()->isPotrait());
}

void VCLogin::setUIBaseOnOrientation(bool landscape) {
  stateLandscape_ = landscape;
  // Example: landscape sets both text-field margins to 60 and the logo top to 5; portrait sets
  // them to 10 and 20.
  const OrientationLayout& layout = landscape ? kLandscapeLayout : kPortraitLayout;
  setConstant(logoTopConstraint_, layout.logoTop);
  setConstant(logoBottom_, layout.logoBottom);
  // The left and right field margins share one value, and so do the two label margins below.
  setConstant(maginLeftTf_, layout.fieldMargin);
  setConstant(marginRightTf_, layout.fieldMargin);
  setConstant(buttonButtonTop_, layout.buttonTop);
  setConstant(marginTopLabel_, layout.marginTopLabel);
  setConstant(marginTopBot_, layout.marginTopBot);
  setConstant(marginLeftLabelCopy_, layout.labelMargin);
  setConstant(marginRightLabelHotLine_, layout.labelMargin);
}

// --- Login buttons -------------------------------------------------------------------------------

void VCLogin::postBusyThen(const char* request, platform::Value payload) {
  // The busy event goes out before the request, so the loading view is up before whoever handles
  // the request can report back and take it down.
  post(Event_ShowLoadingView);
  post(request, std::move(payload));
}

void VCLogin::onBtnLogin(const std::shared_ptr<View>& /*sender*/) {
  // Nothing is checked here: the server's answer to an empty or short entry comes back as a
  // toast, with the same wording the server uses everywhere.
  const auto user = tfUserName();
  const auto password = tfPassword();
  // A missing field outlet sends an empty string instead of failing.
  platform::Dictionary payload{{"loginType", UserData::kLoginTypeAccount},
                               {"loginName", user ? user->text() : std::string()},
                               {"password", password ? password->text() : std::string()}};
  postBusyThen(Request_Login, std::move(payload));
}

void VCLogin::onBtnPlayNow(const std::shared_ptr<View>& /*sender*/) {
  postBusyThen(Request_QuickLogin,
               platform::Dictionary{{"loginType", UserData::kLoginTypeQuickPlay}});
}

void VCLogin::onBtnLoginFacebook(const std::shared_ptr<View>& /*sender*/) {
  // With the native SDK the request goes out like the other logins; otherwise the web sign-in
  // screen is pushed.
  if (SDKConfig::getInstance()->isUsingFacebookSDK()) {
    postBusyThen(Request_FacebookLogin);
    return;
  }
  // The web sign-in is a screen of its own, above this one; it has nothing to wait for yet, so
  // no busy indicator.
  auto navigation = navigationController();
  // Unlike pushScreen, this uses only navigationController(), with no refNavController fallback,
  // and hands no navigation controller on to the pushed screen.
  auto screen = XUtility::getInstance()->getViewController(kFacebookLoginIdentifier);
  if (!navigation || !screen) {
    platform::Log::write(std::string("VCLogin: cannot open \"") + kFacebookLoginIdentifier +
                         (navigation ? "\": no such screen in the storyboard"
                                     : "\": the login screen is not in a navigation controller"));
    return;
  }
  navigation->pushViewController(screen, true);
}

void VCLogin::onBtnLoginGooglePlus(const std::shared_ptr<View>& /*sender*/) {
  postBusyThen(Request_GooglePlusLogin);
}

void VCLogin::onBtnRegister(const std::shared_ptr<View>& /*sender*/) {
  pushScreen(kRegisterIdentifier);
}

void VCLogin::onBtnForgotPassword(const std::shared_ptr<View>& /*sender*/) {
  pushScreen(kForgotPasswordIdentifier);
}

void VCLogin::pushScreen(const char* identifier) {
  // Takes the controller recorded through setRefNavController, not navigationController().
  auto navigation = refNavController();
  auto screen = XUtility::getInstance()->getViewController(identifier);
  if (!screen) {
    platform::Log::write(std::string("VCLogin: cannot open \"") + identifier +
                         "\": no such screen in the storyboard");
    return;
  }
  if (!navigation) {
    platform::Log::write(std::string("VCLogin: cannot open \"") + identifier +
                         "\": no navigation controller to push it on");
    return;
  }
  navigation->pushViewController(screen, true);
  // Only screens deriving from VCBase receive the navigation controller; any other screen is
  // pushed without it.
  if (auto base = std::dynamic_pointer_cast<VCBase>(screen)) {
    base->setRefNavController(navigation);
  }
}

// --- Closing -------------------------------------------------------------------------------------

void VCLogin::close() {
  // The launcher may release this screen's popover while it hears the post.
  const auto keepAlive = self();
  // The close event is posted before the dismissal starts, and keepAlive holds the screen until
  // dismissViewController has returned.
  post(Event_ATCloseVC);
  dismissViewController(true);
}

void VCLogin::onBtnClose(const std::shared_ptr<View>& /*sender*/) {
  close();
}

void VCLogin::BtnExit(const std::shared_ptr<View>& /*sender*/) {
  close();
}

// --- Phone / e-mail switch ---------------------------------------------------------------------

void VCLogin::switchUserNameEntry(const char* placeholder, platform::ui::KeyboardType keyboard) {
  auto field = tfUserName();
  if (!field) {
    return;
  }
  field->setPlaceholder(placeholder);
  field->setKeyboardType(keyboard);
  // An open keyboard changes at once.
  field->reloadInputViews();
  // Text typed in the previous mode is cleared.
  field->setText("");
}

void VCLogin::onBtnMobile(const std::shared_ptr<View>& /*sender*/) {
  switchUserNameEntry(kPhonePlaceholder, platform::ui::KeyboardType::PhonePad);
}

void VCLogin::onBtnEmail(const std::shared_ptr<View>& /*sender*/) {
  switchUserNameEntry(kEmailPlaceholder, platform::ui::KeyboardType::EmailAddress);
}

// --- Remembered-account picker -------------------------------------------------------------------

void VCLogin::setPickerGroupHidden(bool hidden) {
  // The picker and its two buttons only ever show together.
  if (auto picker = pickerView()) {
    picker->setHidden(hidden);
  }
  if (auto ok = buttonOk()) {
    ok->setHidden(hidden);
  }
  if (auto cancel = buttonCancel()) {
    cancel->setHidden(hidden);
  }
}

bool VCLogin::isPickerGroupHidden() const {
  auto picker = pickerView();
  // A missing picker counts as hidden, so accountPicker then shows whatever buttons of the group
  // exist.
  return !picker || picker->isHidden();
}

void VCLogin::fillFields(const AccountModel& account) {
  if (auto field = tfUserName()) {
    field->setText(account.username());
  }
  if (auto field = tfPassword()) {
    field->setText(account.password());
  }
}

void VCLogin::accountPicker(const std::shared_ptr<View>& /*sender*/) {
  // Editing ends first, so the keyboard and the picker are not up together.
  view()->endEditing(true);
  // An empty list toasts instead of opening a picker with no rows.
  if (arrRememberedAccount_.empty()) {
    post(Event_ShowToast, platform::Dictionary{{"msg", kEmptyAccountList}});
    return;
  }
  // Toggles: a second tap closes the group.
  setPickerGroupHidden(!isPickerGroupHidden());
}

void VCLogin::buttonOK(const std::shared_ptr<View>& /*sender*/) {
  // The group closes whatever happens; the fields are filled only when the user name is empty.
  setPickerGroupHidden(true);
  auto user = tfUserName();
  // Deliberately the first account, not the row the wheel shows: a player who cleared the name
  // and confirmed without spinning gets the oldest remembered account.
  if (user && user->text().empty() && !arrRememberedAccount_.empty()) {
    fillFields(arrRememberedAccount_.front());
  }
}

void VCLogin::buttonCancel(const std::shared_ptr<View>& /*sender*/) {
  setPickerGroupHidden(true);
}

void VCLogin::hideKeyboardOrCollection() {
  view()->endEditing(true);
  // Only touches the group when it is open; the keyboard is dismissed either way.
  if (!isPickerGroupHidden()) {
    setPickerGroupHidden(true);
  }
}

int VCLogin::numberOfComponentsInPickerView(const std::shared_ptr<platform::ui::PickerView>&) {
  // One column holding the user names.
  return 1;
}

int VCLogin::pickerViewNumberOfRowsInComponent(const std::shared_ptr<platform::ui::PickerView>&,
                                               int /*component*/) {
  return static_cast<int>(arrRememberedAccount_.size());
}

std::optional<std::string> VCLogin::pickerViewTitleForRow(
    const std::shared_ptr<platform::ui::PickerView>&, int row, int /*component*/) {
  // A row outside the list gets no title rather than an index past the end.
  if (row < 0 || static_cast<std::size_t>(row) >= arrRememberedAccount_.size()) {
    return std::nullopt;
  }
  return arrRememberedAccount_[static_cast<std::size_t>(row)].username();
}

void VCLogin::pickerViewDidSelectRow(const std::shared_ptr<platform::ui::PickerView>&, int row,
                                     int /*component*/) {
  if (row < 0 || static_cast<std::size_t>(row) >= arrRememberedAccount_.size()) {
    return;
  }
  // Choosing a row fills both fields and closes the group, so OK is not needed after a spin.
  fillFields(arrRememberedAccount_[static_cast<std::size_t>(row)]);
  setPickerGroupHidden(true);
}

// --- Text fields ---------------------------------------------------------------------------------

bool VCLogin::textFieldShouldReturn(const std::shared_ptr<platform::ui::TextField>& textField) {
  // Return in the user name moves focus to the password; Return in the password does nothing more,
  // and true is returned either way.
  if (textField && textField == tfUserName()) {
    if (auto password = tfPassword()) {
      password->becomeFirstResponder();
    }
  }
  return true;
}

// --- Storyboard bindings -------------------------------------------------------------------------

bool VCLogin::connectOutlet(std::string_view name, const std::shared_ptr<View>& view) {
  // Maps storyboard outlet names to weak members; names must match exactly, including case, so
  // viewBG and viewBg are two separate outlets.
  static constexpr platform::ui::OutletEntry<VCLogin> kOutlets[] = {
      {"tfUserName", &platform::ui::bindOutlet<&VCLogin::tfUserName_>},
      {"tfPassword", &platform::ui::bindOutlet<&VCLogin::tfPassword_>},
      {"pickerView", &platform::ui::bindOutlet<&VCLogin::pickerView_>},
      {"buttonOk", &platform::ui::bindOutlet<&VCLogin::buttonOk_>},
      {"buttonCancel", &platform::ui::bindOutlet<&VCLogin::buttonCancel_>},
      {"buttonLogin", &platform::ui::bindOutlet<&VCLogin::buttonLogin_>},
      {"buttonRegister", &platform::ui::bindOutlet<&VCLogin::buttonRegister_>},
      {"BtnClose", &platform::ui::bindOutlet<&VCLogin::BtnClose_>},
      {"borderUsername", &platform::ui::bindOutlet<&VCLogin::borderUsername_>},
      {"borderPassword", &platform::ui::bindOutlet<&VCLogin::borderPassword_>},
      {"viewBG", &platform::ui::bindOutlet<&VCLogin::viewBG_>},
      {"viewBg", &platform::ui::bindOutlet<&VCLogin::viewBg_>},
      {"imageBackground", &platform::ui::bindOutlet<&VCLogin::imageBackground_>},
      {"borderRegisterButton", &platform::ui::bindOutlet<&VCLogin::borderRegisterButton_>},
      {"buttonAccountsLogin", &platform::ui::bindOutlet<&VCLogin::buttonAccountsLogin_>},
      {"viewBlur", &platform::ui::bindOutlet<&VCLogin::viewBlur_>},
      {"ScrollV", &platform::ui::bindOutlet<&VCLogin::ScrollV_>},
  };
  // A name in the table returns its binding's result; any other name goes to VCBase.
  if (const auto bound = platform::ui::connectFromTable(*this, name, view, kOutlets)) {
    return *bound;
  }
  return VCBase::connectOutlet(name, view);
}

bool VCLogin::connectConstraint(std::string_view name,
                                const std::shared_ptr<LayoutConstraint>& constraint) {
  // Only the first nine of these twelve are changed by setUIBaseOnOrientation.
  static constexpr platform::ui::ConstraintEntry<VCLogin> kConstraints[] = {
      {"logoTopConstraint", &VCLogin::logoTopConstraint_},
      {"logoBottom", &VCLogin::logoBottom_},
      {"maginLeftTf", &VCLogin::maginLeftTf_},
      {"marginRightTf", &VCLogin::marginRightTf_},
      {"buttonButtonTop", &VCLogin::buttonButtonTop_},
      {"marginTopLabel", &VCLogin::marginTopLabel_},
      {"marginTopBot", &VCLogin::marginTopBot_},
      {"marginLeftLabelCopy", &VCLogin::marginLeftLabelCopy_},
      {"marginRightLabelHotLine", &VCLogin::marginRightLabelHotLine_},
      {"constrainMidLogin", &VCLogin::constrainMidLogin_},
      {"contraintWidth", &VCLogin::contraintWidth_},
      {"contraintHeight", &VCLogin::contraintHeight_},
  };
  // Names not in the table go to VCBase.
  if (const auto bound = platform::ui::connectFromTable(*this, name, constraint, kConstraints)) {
    return *bound;
  }
  return VCBase::connectConstraint(name, constraint);
}

platform::ui::OutletOwner::Action VCLogin::actionNamed(std::string_view selector) {
  // Each selector ends in a colon because every action takes the sender.
  static constexpr platform::ui::ActionEntry<VCLogin> kActions[] = {
      {"onBtnLogin:", &VCLogin::onBtnLogin},
      {"onBtnPlayNow:", &VCLogin::onBtnPlayNow},
      {"onBtnLoginFacebook:", &VCLogin::onBtnLoginFacebook},
      {"onBtnLoginGooglePlus:", &VCLogin::onBtnLoginGooglePlus},
      {"onBtnRegister:", &VCLogin::onBtnRegister},
      {"onBtnForgotPassword:", &VCLogin::onBtnForgotPassword},
      {"onBtnClose:", &VCLogin::onBtnClose},
      {"BtnExit:", &VCLogin::BtnExit},
      {"onBtnMobile:", &VCLogin::onBtnMobile},
      {"onBtnEmail:", &VCLogin::onBtnEmail},
      {"accountPicker:", &VCLogin::accountPicker},
      {"buttonOK:", &VCLogin::buttonOK},
      {"buttonCancel:", &VCLogin::buttonCancel},
  };
  // Unknown selectors fall back to VCBase's actions.
  if (auto action = platform::ui::actionFromTable(*this, selector, kActions)) {
    return action;
  }
  return VCBase::actionNamed(selector);
}

}  // namespace orvek
