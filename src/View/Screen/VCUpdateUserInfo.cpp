#include "View/Screen/VCUpdateUserInfo.h"

#include <utility>

#include "Data/UserData.h"
#include "Utility/EventNames.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace orvek {

namespace {

using platform::ui::TextField;
using platform::ui::View;

void post(const char* name, platform::Value payload = {}) {
  platform::NotificationCenter::defaultCenter().post(name, std::move(payload));
}

const std::string& textOf(const std::shared_ptr<TextField>& field) {
  static const std::string kNone;
  return field ? field->text() : kNone;
}

void fill(const std::shared_ptr<TextField>& field, const std::string& text) {
  if (field) {
    field->setText(text);
  }
}

}  // namespace

std::shared_ptr<VCUpdateUserInfo> VCUpdateUserInfo::self() {
  return std::static_pointer_cast<VCUpdateUserInfo>(shared_from_this());
}

// --- Appearance ----------------------------------------------------------------------------------

void VCUpdateUserInfo::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  auto& bus = platform::NotificationCenter::defaultCenter();
  const auto owner = self();
  // Registered by the screen itself, which the bus follows weakly: a released form is never
  // called. Dropped first so that a second appearance cannot hear a result twice.
  bus.removeObserver(this);
  std::weak_ptr<VCUpdateUserInfo> weak = owner;
  bus.addObserver(owner, Response_UpdateInfo_Success,
                  [weak](const platform::Notification& notification) {
                    if (auto strong = weak.lock()) {
                      strong->handleUpdateInfoSuccess(notification);
                    }
                  });
  bus.addObserver(owner, Response_UpdateInfo_Fail,
                  [weak](const platform::Notification& notification) {
                    if (auto strong = weak.lock()) {
                      strong->handleUpdateInfoFail(notification);
                    }
                  });
  fillFromUserData();
  // The password field keeps what was typed: it is for a new password, never the current one.
  const auto user = UserData::getInstance();
  if (auto button = btnActivateEmail()) {
    button->setHidden(user->activeEmail() && !user->email().empty());
  }
}

void VCUpdateUserInfo::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  // The key is this object's address, the one the registrations were made under.
  platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void VCUpdateUserInfo::fillFromUserData() {
  const auto user = UserData::getInstance();
  fill(tfUserName(), user->userName());
  fill(tfEmail(), user->email());
  fill(tfPhone(), user->phone());
}

void VCUpdateUserInfo::applyResultButtonRule() {
  // Deliberately not the appearing test: after a result the button hides only for an address
  // that is both missing and unverified, so a verified one keeps it.
  const auto user = UserData::getInstance();
  if (auto button = btnActivateEmail()) {
    button->setHidden(!user->activeEmail() && user->email().empty());
  }
}

// --- Results -------------------------------------------------------------------------------------

void VCUpdateUserInfo::handleUpdateInfoSuccess(const platform::Notification& /*notification*/) {
  // The fields already show what was sent, which the server has just accepted.
  applyResultButtonRule();
}

void VCUpdateUserInfo::handleUpdateInfoFail(const platform::Notification& /*notification*/) {
  // Nothing is known of what the server kept, so the form goes back to what the kit knows.
  fillFromUserData();
  applyResultButtonRule();
}

// --- Actions -------------------------------------------------------------------------------------

void VCUpdateUserInfo::onBtnUpdate(const std::shared_ptr<View>& /*sender*/) {
  const auto user = UserData::getInstance();
  const std::string& userName = textOf(tfUserName());
  const std::string& password = textOf(tfPassword());
  const std::string& email = textOf(tfEmail());
  const std::string& phone = textOf(tfPhone());
  const bool changed = userName != user->userName() || !password.empty() ||
                       email != user->email() || phone != user->phone();
  if (!changed) {
    return;
  }
  // All four go, the unchanged ones too: the request carries the whole form.
  platform::Dictionary payload{
      {"username", userName}, {"password", password}, {"email", email}, {"phone", phone}};
  post(Event_ShowLoadingView);
  post(Request_UpdateInfo, std::move(payload));
}

void VCUpdateUserInfo::onBtnActivateEmail(const std::shared_ptr<View>& /*sender*/) {
  post(Event_ShowLoadingView);
  post(Request_ActiveEmail);
}

void VCUpdateUserInfo::onBtnBack(const std::shared_ptr<View>& /*sender*/) {
  if (auto stack = navigationController()) {
    stack->popViewController(true);
  }
}

void VCUpdateUserInfo::onBtnClose(const std::shared_ptr<View>& /*sender*/) {
  // The launcher may release whatever holds this screen while it hears the post.
  const auto keepAlive = self();
  post(Event_ATCloseVC);
  dismissViewController(true);
}

// --- Storyboard bindings -------------------------------------------------------------------------

bool VCUpdateUserInfo::connectOutlet(std::string_view name, const std::shared_ptr<View>& view) {
  const std::pair<std::string_view, std::weak_ptr<TextField>*> fields[] = {
      {"tfUserName", &tfUserName_},
      {"tfPassword", &tfPassword_},
      {"tfEmail", &tfEmail_},
      {"tfPhone", &tfPhone_},
  };
  for (const auto& [outlet, slot] : fields) {
    if (name == outlet) {
      *slot = std::dynamic_pointer_cast<TextField>(view);
      return !slot->expired();
    }
  }
  if (name == "btnActivateEmail") {
    btnActivateEmail_ = std::dynamic_pointer_cast<platform::ui::Button>(view);
    return !btnActivateEmail_.expired();
  }
  return ViewController::connectOutlet(name, view);
}

platform::ui::OutletOwner::Action VCUpdateUserInfo::actionNamed(std::string_view selector) {
  using Handler = void (VCUpdateUserInfo::*)(const std::shared_ptr<View>&);
  const std::pair<std::string_view, Handler> actions[] = {
      {"onBtnBack:", &VCUpdateUserInfo::onBtnBack},
      {"onBtnClose:", &VCUpdateUserInfo::onBtnClose},
      {"onBtnUpdate:", &VCUpdateUserInfo::onBtnUpdate},
      {"onBtnActivateEmail:", &VCUpdateUserInfo::onBtnActivateEmail},
  };
  for (const auto& [name, handler] : actions) {
    if (selector == name) {
      return [this, handler](const std::shared_ptr<View>& sender) { (this->*handler)(sender); };
    }
  }
  return ViewController::actionNamed(selector);
}

}  // namespace orvek
