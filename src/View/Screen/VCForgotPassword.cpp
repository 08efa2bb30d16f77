/*
 * Runs the password-recovery form. At load it sizes and styles the card, selects the phone tab and
 * hides the code field and the warning. The tabs set loginType_ and end any code step, and confirm
 * either asks the server for recovery or sends the typed one-time code, depending on openOTP_.
 * That flag is the state the steps share: requestRecovery sets it for phone requests,
 * sendBackResult uses it to reveal the code field and clears it on refusal, and sendCode's reply
 * and either tab clear it. Reply callbacks hold the screen weakly, so a screen already released
 * drops its reply.
 */
#include "View/Screen/VCForgotPassword.h"

#include <optional>
#include <utility>

#include "Utility/EventNames.h"
#include "Utility/ImageHelper.h"
#include "Utility/XUtility.h"
#include "View/Screen/CardFrame.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OutletBinding.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace orvek {

namespace {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::LayoutConstraint;
using platform::ui::View;

// The payload defaults to an empty value, which is how the loading event is posted.
void post(const char* name, platform::Value payload = {}) {
  platform::NotificationCenter::defaultCenter().post(name, std::move(payload));
}

// The reply's "msg" as the player should read it; nothing when there is none to read.
std::optional<std::string> messageOf(const platform::Value& reply) {
  // A string "msg" comes back as it is and a number as its description; any other kind of value
  // gives nothing, and callers then show an empty message.
  const platform::Value& msg = reply["msg"];
  if (const std::string* text = msg.string()) {
    return *text;
  }
  if (msg.isNumber()) {
    return msg.description();
  }
  return std::nullopt;
}

// A missing button is skipped; only the Normal state's background changes, so other states keep
// the storyboard's images.
void setNormalBackground(const std::shared_ptr<Button>& button, const char* image) {
  if (button) {
    button->setBackgroundImage(ImageHelper::getImageNamed(image),
                               platform::ui::ControlState::Normal);
  }
}

}  // namespace

// Downcasts shared_from_this, so it works only once the screen is owned by a shared_ptr; every use
// here is from viewDidLoad on.
std::shared_ptr<VCForgotPassword> VCForgotPassword::self() {
  return std::static_pointer_cast<VCForgotPassword>(shared_from_this());
}

// --- Load ----------------------------------------------------------------------------------------

void VCForgotPassword::viewDidLayoutSubviews() {
  // Runs after every layout pass, so the card follows the scroll view's content height whenever it
  // changes; without the master view nothing is fitted.
  if (const auto card = masterView()) {
    CardFrame::fit(*card, card->contentSize().height);
  }
}

void VCForgotPassword::viewDidLoad() {
  VCBase::viewDidLoad();
  XUtility::setConstraintWidth(contraintWidth(), contraintHeigh());
  XUtility::setUIForView(masterView());
  // Laying out at once applies the size constraints set just above before the controls are styled
  // and the fields prepared.
  view()->layoutIfNeeded();
  styleControls();

  setWarningHidden(true);
  // Set here even though it is the member's default, so every load starts on the phone tab
  // whatever mode was left before.
  loginType_ = kByPhone;
  setUserInterfaceButtonClicked(loginType_);
  prepareFields();
  // A second pass picks up the fields' new left views, placeholder and font.
  if (auto master = masterView()) {
    master->layoutIfNeeded();
  }
}

void VCForgotPassword::prepareFields() {
  // An empty view before the text keeps it off the field's rounded edge.
  for (const auto& field : {tfUserName(), tfInputOTP()}) {
    if (field) {
      field->setLeftView(std::make_shared<View>(platform::ui::Rect(0, 0, 15, 10)));
      field->setLeftViewMode(platform::ui::TextFieldViewMode::Always);
    }
  }
  // Hidden from the start; only a status-1 reply to a phone request shows it again.
  if (auto code = tfInputOTP()) {
    code->setHidden(true);
  }
  if (auto name = tfUserName()) {
    // The screen becomes the name field's delegate so that its textFieldShouldReturn handles the
    // return key.
    name->setDelegate(std::static_pointer_cast<TextFieldDelegate>(self()));
    // The load's prompt is shorter than the phone tab's; the keyboard stays the layout's.
    name->setPlaceholder(kLoadPlaceholder);
    name->setFont(platform::ui::Font::named(kUserNameFont, kUserNameFontSize));
  }
}

void VCForgotPassword::styleControls() {
  const bool pad = platform::Device::current().isPad();
  // Larger corners on a pad, where the card is drawn bigger.
  const double buttonRadius = pad ? 15 : 5;
  // Both masksToBounds and clipsToBounds are set so that the background image is cut to the
  // rounded corners as well.
  for (const auto& button : {buttonQuit(), buttonConfirm()}) {
    if (button) {
      button->layer().cornerRadius = buttonRadius;
      button->layer().masksToBounds = true;
      button->setClipsToBounds(true);
    }
  }
  // Only the quit button gets a gray border and shadow, which sets it apart from confirm.
  if (auto quit = buttonQuit()) {
    quit->layer().borderWidth = 1;
    quit->layer().borderColor = Color::gray();
    quit->layer().shadowColor = Color::gray();
    quit->layer().shadowRadius = 3;
  }
  // On a phone the fields keep the storyboard's look; only a pad rounds them by 15 with a
  // half-point border.
  if (!pad) {
    return;
  }
  for (const auto& field : {tfInputOTP(), tfUserName()}) {
    if (field) {
      field->layer().cornerRadius = 15;
      field->layer().borderWidth = 0.5;
    }
  }
}

void VCForgotPassword::setWarningHidden(bool hidden) {
  // The icon and its line only ever show together.
  if (auto icon = imageWarning()) {
    icon->setHidden(hidden);
  }
  if (auto label = labelNoteWarning()) {
    label->setHidden(hidden);
  }
}

// --- Mode tabs -----------------------------------------------------------------------------------

void VCForgotPassword::setUserInterfaceButtonClicked(std::int64_t mode) {
  // Any mode other than kByPhone counts as e-mail: mode 2 sets phone to its inactive image and
  // mail to its active one.
  const bool phone = mode == kByPhone;
  setNormalBackground(buttonPhone(), phone ? kPhoneActiveImage : kPhoneInactiveImage);
  setNormalBackground(buttonEmail(), phone ? kMailInactiveImage : kMailActiveImage);
}

void VCForgotPassword::switchMode(std::int64_t mode, const char* placeholder,
                                  platform::ui::KeyboardType keyboard) {
  // Either tab empties the field the code was asked for, so the code step ends with it: the
  // next confirm asks for recovery again instead of sending the old code with another number
  // (or none, or an e-mail address).
  openOTP_ = false;
  if (auto code = tfInputOTP()) {
    code->setHidden(true);
  }
  // requestRecovery reads this to pick the payload, so the tab shown and the request sent always
  // agree.
  loginType_ = mode;
  setUserInterfaceButtonClicked(mode);
  auto field = tfUserName();
  // Without the field the mode and tabs still change; only the prompt, keyboard and text are left
  // alone.
  if (!field) {
    return;
  }
  field->setPlaceholder(placeholder);
  field->setKeyboardType(keyboard);
  // A keyboard already showing changes at once.
  field->reloadInputViews();
  field->setText("");
}

void VCForgotPassword::onBtnMobile(const std::shared_ptr<View>& /*sender*/) {
  switchMode(kByPhone, kPhonePlaceholder, platform::ui::KeyboardType::PhonePad);
}

void VCForgotPassword::onBtnEmail(const std::shared_ptr<View>& /*sender*/) {
  switchMode(kByEmail, kEmailPlaceholder, platform::ui::KeyboardType::EmailAddress);
}

// --- Confirm -------------------------------------------------------------------------------------

std::string VCForgotPassword::userNameText() const {
  // Gives an empty string when the field is gone, so payloads always carry a text.
  auto field = tfUserName();
  return field ? field->text() : std::string();
}

void VCForgotPassword::onFindPassword(const std::shared_ptr<View>& /*sender*/) {
  // Texts go out as typed: the server is the judge of what it sent a code or a mail to.
  if (openOTP_) {
    sendCode();
  } else {
    requestRecovery();
  }
}

void VCForgotPassword::sendCode() {
  auto code = tfInputOTP();
  // The phone is read again from the name field, which still holds the number the code was asked
  // for, since either tab would have cleared it and ended the step.
  platform::Dictionary payload{{"phone", userNameText()},
                               {"otp", code ? code->text() : std::string()}};
  // No busy indicator: a code that gets lost can simply be sent again.
  std::weak_ptr<VCForgotPassword> weak = self();
  APIHandler::getInstance()->processSendPhoneOTP(
      std::move(payload), [weak](bool /*replied*/, const platform::Value& reply) {
        // A screen already released drops the reply unseen.
        auto screen = weak.lock();
        if (!screen) {
          return;
        }
        // Success and refusal alike are the server's words; the step ends either way, and the
        // code field stays with what was typed.
        XUtility::showBoxInfo(messageOf(reply));
        screen->openOTP_ = false;
      });
}

void VCForgotPassword::requestRecovery() {
  platform::Dictionary payload;
  // An e-mail request sends loginType 2 with "email"; any other mode sends loginType_ as it stands
  // with "phone" and arms the code step.
  if (loginType_ == kByEmail) {
    payload = platform::Dictionary{{"loginType", kByEmail}, {"email", userNameText()}};
  } else {
    payload = platform::Dictionary{{"loginType", loginType_}, {"phone", userNameText()}};
    // Armed before the request goes, so that its reply knows to open the code field.
    openOTP_ = true;
  }
  // The loading view goes up before the request is sent.
  post(Event_ShowLoadingView);
  std::weak_ptr<VCForgotPassword> weak = self();
  APIHandler::getInstance()->processForgotPassword(
      std::move(payload), [weak](bool replied, const platform::Value& reply) {
        auto screen = weak.lock();
        if (!screen) {
          return;
        }
        // With no reply there is nothing to show; only the code step is disarmed, so the next
        // confirm asks for recovery again.
        if (replied) {
          screen->sendBackResult(reply);
        } else {
          screen->openOTP_ = false;
        }
      });
}

void VCForgotPassword::sendBackResult(const platform::Value& reply) {
  // Only status 1 counts as success. For example, a status-1 reply to a phone request reveals the
  // code field with its prompt, hides the warning and toasts "msg". The same reply to an e-mail
  // request only hides the warning and toasts, because openOTP_ was never set.
  if (reply["status"].integerValue() == 1) {
    if (openOTP_) {
      if (auto code = tfInputOTP()) {
        code->setHidden(false);
        code->setPlaceholder(kOTPPlaceholder);
      }
    }
    setWarningHidden(true);
    XUtility::showBoxInfo(messageOf(reply));
    return;
  }
  // A refusal disarms the code step and puts "msg" in the warning line, or an empty line when
  // there is no message.
  openOTP_ = false;
  if (auto label = labelNoteWarning()) {
    label->setText(messageOf(reply).value_or(std::string()));
  }
  setWarningHidden(false);
}

// --- Leaving -------------------------------------------------------------------------------------

void VCForgotPassword::onBtnQuit(const std::shared_ptr<View>& /*sender*/) {
  // Outside a navigation controller the quit button does nothing.
  if (auto navigation = navigationController()) {
    navigation->popViewController(true);
  }
}

bool VCForgotPassword::textFieldShouldReturn(
    const std::shared_ptr<platform::ui::TextField>& /*textField*/) {
  return true;
}

// --- Storyboard bindings -------------------------------------------------------------------------

bool VCForgotPassword::connectOutlet(std::string_view name, const std::shared_ptr<View>& view) {
  // connectFromTable gives a value only when the name is in the table, and that value says whether
  // the view was bound; an empty result moves on to the names handled below.
  static constexpr platform::ui::OutletEntry<VCForgotPassword> kOutlets[] = {
      {"tfUserName", &platform::ui::bindOutlet<&VCForgotPassword::tfUserName_>},
      {"tfInputOTP", &platform::ui::bindOutlet<&VCForgotPassword::tfInputOTP_>},
      {"buttonPhone", &platform::ui::bindOutlet<&VCForgotPassword::buttonPhone_>},
      {"buttonEmail", &platform::ui::bindOutlet<&VCForgotPassword::buttonEmail_>},
      {"buttonConfirm", &platform::ui::bindOutlet<&VCForgotPassword::buttonConfirm_>},
      {"buttonQuit", &platform::ui::bindOutlet<&VCForgotPassword::buttonQuit_>},
      {"labelNoteWarning", &platform::ui::bindOutlet<&VCForgotPassword::labelNoteWarning_>},
      {"imageWarning", &platform::ui::bindOutlet<&VCForgotPassword::imageWarning_>},
      {"masterView", &platform::ui::bindOutlet<&VCForgotPassword::masterView_>},
  };
  if (const auto bound = platform::ui::connectFromTable(*this, name, view, kOutlets)) {
    return *bound;
  }
  if (name == "viewOut") {
    // Kept strongly, even when null, and reported as bound only when a view came.
    viewOut_ = view;
    return view != nullptr;
  }
  return VCBase::connectOutlet(name, view);
}

bool VCForgotPassword::connectConstraint(std::string_view name,
                                         const std::shared_ptr<LayoutConstraint>& constraint) {
  // Same lookup as the outlets: a matched name returns its binding result, and any other name goes
  // to the base class.
  static constexpr platform::ui::ConstraintEntry<VCForgotPassword> kConstraints[] = {
      {"contraintWidth", &VCForgotPassword::contraintWidth_},
      {"contraintHeigh", &VCForgotPassword::contraintHeigh_},
      {"topLogoCs", &VCForgotPassword::topLogoCs_},
      {"botConstrain", &VCForgotPassword::botConstrain_},
  };
  if (const auto bound = platform::ui::connectFromTable(*this, name, constraint, kConstraints)) {
    return *bound;
  }
  return VCBase::connectConstraint(name, constraint);
}

platform::ui::OutletOwner::Action VCForgotPassword::actionNamed(std::string_view selector) {
  // Selectors carry the trailing colon of a one-argument action; any other selector is left to the
  // base class.
  static constexpr platform::ui::ActionEntry<VCForgotPassword> kActions[] = {
      {"onBtnMobile:", &VCForgotPassword::onBtnMobile},
      {"onBtnEmail:", &VCForgotPassword::onBtnEmail},
      {"onFindPassword:", &VCForgotPassword::onFindPassword},
      {"onBtnQuit:", &VCForgotPassword::onBtnQuit},
  };
  if (auto action = platform::ui::actionFromTable(*this, selector, kActions)) {
    return action;
  }
  return VCBase::actionNamed(selector);
}

}  // namespace orvek
