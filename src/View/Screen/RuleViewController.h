#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "View/Screen/VCBase.h"
#include "platform/ui/WebView.h"

namespace platform::ui {
class ActivityIndicatorView;
}

namespace orvek {

// The terms page: the game's terms address (from the server's configuration) in a web view,
// reloaded each time the page is about to show, with a spinner while a load is under way. A page
// that fails stays blank: the player can still go back.
class RuleViewController : public VCBase, public platform::ui::WebViewDelegate {
 public:
  std::string className() const override { return "RuleViewController"; }

  void viewWillAppear(bool animated) override;

  void backButtonClicked(const std::shared_ptr<platform::ui::View>& sender);
  void closeButtonClicked(const std::shared_ptr<platform::ui::View>& sender);

  // --- Web-view delegate ---------------------------------------------------------------------
  // Links inside the terms are followed in the same page.
  bool webViewShouldStartLoadWithRequest(const std::shared_ptr<platform::ui::WebView>& webView,
                                         const platform::URL& request,
                                         platform::ui::WebViewNavigationType type) override;
  void webViewDidStartLoad(const std::shared_ptr<platform::ui::WebView>& webView) override;
  void webViewDidFinishLoad(const std::shared_ptr<platform::ui::WebView>& webView) override;
  void webViewDidFailLoadWithError(const std::shared_ptr<platform::ui::WebView>& webView,
                                   const std::string& error) override;

  // --- Outlets -------------------------------------------------------------------------------
  std::shared_ptr<platform::ui::WebView> webView() const { return webView_.lock(); }
  std::shared_ptr<platform::ui::ActivityIndicatorView> indicator() const {
    return indicator_.lock();
  }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  Action actionNamed(std::string_view selector) override;

 private:
  void showIndicator(bool shown);

  std::weak_ptr<platform::ui::WebView> webView_;
  std::weak_ptr<platform::ui::ActivityIndicatorView> indicator_;
};

}  // namespace orvek
