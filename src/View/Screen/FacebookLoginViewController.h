#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "View/Screen/VCBase.h"
#include "platform/foundation/Value.h"
#include "platform/ui/WebView.h"

namespace platform::ui {
class Button;
}

namespace orvek {

// Signs a player in with Facebook through the social network's OAuth dialog in a web view, for
// games that do not use the Facebook login client. The redirect carries an authorization code,
// which the account-server client trades for a Graph token and then for the server's long-lived
// token; that token is stored, the account server is asked for a social login, the game hears of
// it, and the screen closes. Any failure on the way closes the screen with nothing stored.
//
// Opened from the storyboard only: presented by the launcher, or pushed by the login screen.
class FacebookLoginViewController : public VCBase, public platform::ui::WebViewDelegate {
 public:
  // The dialog's path below the social network's web address.
  static constexpr const char* kDialogPath = "/v2.8/dialog/oauth";

  std::string className() const override { return "FacebookLoginViewController"; }

  // The outlet "_webView".
  std::shared_ptr<platform::ui::WebView> webView() const { return webView_.lock(); }
  // The outlet "closeButton": its action is closeButtonClicked:.
  std::shared_ptr<platform::ui::Button> closeButton() const { return closeButton_.lock(); }

  void viewDidLoad() override;
  // Closes at once when the player already has a Facebook token; otherwise loads the dialog.
  void viewWillAppear(bool animated) override;
  void didReceiveMemoryWarning() override;

  // Loads the OAuth dialog in the web view.
  void login();
  // Dismisses the screen, animated, then posts "evt_ATCloseVC" so the launcher closes whatever
  // it opened around it. The sender may be none.
  void closeButtonClicked(const std::shared_ptr<platform::ui::View>& sender);

  // The dialog address for the current settings: the scope the game set, the Facebook app id and
  // the redirect address of the server configuration, each percent-encoded.
  static std::string oauthDialogURL();

  // What a navigation to `url` means for the sign-in.
  struct Redirect {
    enum class Kind {
      // Not the redirect address (or the redirect without a code): the page loads as usual.
      NotRedirect,
      // The redirect with the authorization code.
      Code,
      // The redirect with "error" or "error_code": the player refused or the dialog failed.
      Error,
    };
    Kind kind = Kind::NotRedirect;
    std::string code;
  };
  // Only an address that starts with `redirect` (followed by its end, "?", "&" or "#", unless
  // `redirect` itself ends in one of them) counts; its query parameters are read exactly by name,
  // so "error_code=" or a code in the fragment is not a code.
  static Redirect readRedirect(std::string_view url, std::string_view redirect);

  // --- platform::ui::WebViewDelegate ---
  // Every navigation goes on; the redirect address is read on the way. Only the first redirect
  // with a code starts an exchange.
  bool webViewShouldStartLoadWithRequest(const std::shared_ptr<platform::ui::WebView>& webView,
                                         const platform::URL& request,
                                         platform::ui::WebViewNavigationType type) override;

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  Action actionNamed(std::string_view selector) override;

 private:
  void exchangeCode(const std::string& code);
  void handleGraphToken(bool success, const platform::Value& reply);
  void handleLongLivedToken(bool success, const platform::Value& reply);
  // The failure road: nothing stored or posted but the reply's "msg" as a toast, and close.
  void fail(const platform::Value& reply);
  std::weak_ptr<FacebookLoginViewController> weakSelf();

  std::weak_ptr<platform::ui::WebView> webView_;
  std::weak_ptr<platform::ui::Button> closeButton_;
  // Set by the first redirect with a code; later ones start nothing.
  bool exchangeStarted_ = false;
};

}  // namespace orvek
