/*
 * Carries out the account menu's three buttons and maps each storyboard selector to one of them.
 * Close posts Event_ATCloseVC before dismissing. The update button pushes the storyboard's update
 * form onto the navigation stack; when either the stack or the form is missing, it only logs. Log
 * out just posts two events and leaves the work to whoever hears them.
 */
#include "View/Screen/VCUserInfo.h"

#include <string>

#include "Utility/EventNames.h"
#include "Utility/XUtility.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"

namespace orvek {

namespace {

using platform::ui::View;

void post(const char* name) {
  platform::NotificationCenter::defaultCenter().post(name);
}

}  // namespace

void VCUserInfo::onBtnClose(const std::shared_ptr<View>& /*sender*/) {
  // The launcher may release whatever holds this screen while it hears the post.
  const auto keepAlive = shared_from_this();
  // Posted before the dismissal starts, while this screen is still presented.
  post(Event_ATCloseVC);
  dismissViewController(true);
}

void VCUserInfo::onBtnUpdateUserInfo(const std::shared_ptr<View>& /*sender*/) {
  auto stack = navigationController();
  if (!stack) {
    platform::Log::write(std::string("VCUserInfo: no navigation controller to push \"") +
                         kUpdateIdentifier + "\" on");
    return;
  }
  auto form = XUtility::getInstance()->getViewController(kUpdateIdentifier);
  if (!form) {
    platform::Log::write(std::string("VCUserInfo: no screen \"") + kUpdateIdentifier +
                         "\" in the storyboard");
    return;
  }
  stack->pushViewController(form, true);
}

void VCUserInfo::onBtnLogOut(const std::shared_ptr<View>& /*sender*/) {
  post(Event_ShowLoadingView);
  post(Request_Logout);
}

// Each returned action captures this as a bare pointer, so it must not run after the controller is
// gone; selectors not named here go to the base controller.
platform::ui::OutletOwner::Action VCUserInfo::actionNamed(std::string_view selector) {
  if (selector == "onBtnClose:") {
    return [this](const std::shared_ptr<View>& sender) { onBtnClose(sender); };
  }
  if (selector == "onBtnUpdateUserInfo:") {
    return [this](const std::shared_ptr<View>& sender) { onBtnUpdateUserInfo(sender); };
  }
  if (selector == "onBtnLogOut:") {
    return [this](const std::shared_ptr<View>& sender) { onBtnLogOut(sender); };
  }
  return ViewController::actionNamed(selector);
}

}  // namespace orvek
