/*
 * Shows the terms page in a web view. Each appearance reads the terms address from SDKConfig and
 * loads it, and the web view's callbacks show the spinner while a page loads and hide it
 * afterwards. Back pops the screen from its navigation controller; close posts Event_ATCloseVC and
 * then dismisses. Outlets and actions are bound by name, and unknown names are left to VCBase.
 */
#include "View/Screen/RuleViewController.h"

#include "Data/SDKConfig.h"
#include "Utility/EventNames.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

namespace orvek {

void RuleViewController::viewWillAppear(bool animated) {
  VCBase::viewWillAppear(animated);
  // Read at every appearance: a configuration reply may have brought a new address meanwhile.
  const std::string url = SDKConfig::getInstance()->urlTerms();
  // Hidden before the load is requested; webViewDidStartLoad shows it again once loading begins.
  showIndicator(false);
  auto page = webView();
  // An empty address or a missing web view leaves the page as it was.
  if (page && !url.empty()) {
    page->loadRequest(platform::URL{url});
  }
}

void RuleViewController::backButtonClicked(const std::shared_ptr<platform::ui::View>& /*sender*/) {
  auto navigation = navigationController();
  if (!navigation) {
    // A screen that is not on a navigation stack falls back to refNavController; with neither,
    // back does nothing.
    navigation = refNavController();
  }
  if (navigation) {
    navigation->popViewController(true);
  }
}

void RuleViewController::closeButtonClicked(const std::shared_ptr<platform::ui::View>& /*sender*/) {
  // The launcher may release this screen's popover while it hears the post.
  const auto keepAlive = shared_from_this();
  // Posted before the dismissal starts.
  platform::NotificationCenter::defaultCenter().post(Event_ATCloseVC);
  dismissViewController(true);
}

void RuleViewController::showIndicator(bool shown) {
  auto spinner = indicator();
  if (!spinner) {
    return;
  }
  if (shown) {
    spinner->setHidden(false);
    spinner->startAnimating();
  } else {
    spinner->stopAnimating();
    // Stopped before hiding, the reverse order of showing.
    spinner->setHidden(true);
  }
}

bool RuleViewController::webViewShouldStartLoadWithRequest(
    const std::shared_ptr<platform::ui::WebView>& /*webView*/, const platform::URL& /*request*/,
    platform::ui::WebViewNavigationType /*type*/) {
  // Every navigation is allowed, including links followed from the terms page.
  return true;
}

void RuleViewController::webViewDidStartLoad(
    const std::shared_ptr<platform::ui::WebView>& /*webView*/) {
  showIndicator(true);
}

void RuleViewController::webViewDidFinishLoad(
    const std::shared_ptr<platform::ui::WebView>& /*webView*/) {
  showIndicator(false);
}

void RuleViewController::webViewDidFailLoadWithError(
    const std::shared_ptr<platform::ui::WebView>& /*webView*/, const std::string& /*error*/) {
  // Nothing to tell the player: the page stays blank and back still works.
  showIndicator(false);
}

bool RuleViewController::connectOutlet(std::string_view name,
                                       const std::shared_ptr<platform::ui::View>& view) {
  if (name == "webView") {
    webView_ = std::dynamic_pointer_cast<platform::ui::WebView>(view);
    // Returns false when the view is null or not a WebView, since the failed cast leaves the
    // member empty.
    return !webView_.expired();
  }
  if (name == "indicator") {
    indicator_ = std::dynamic_pointer_cast<platform::ui::ActivityIndicatorView>(view);
    return !indicator_.expired();
  }
  return VCBase::connectOutlet(name, view);
}

platform::ui::OutletOwner::Action RuleViewController::actionNamed(std::string_view selector) {
  if (selector == "backButtonClicked:") {
    return [this](const std::shared_ptr<platform::ui::View>& sender) { backButtonClicked(sender); };
  }
  if (selector == "closeButtonClicked:") {
    return
        [this](const std::shared_ptr<platform::ui::View>& sender) { closeButtonClicked(sender); };
  }
  return VCBase::actionNamed(selector);
}

}  // namespace orvek
