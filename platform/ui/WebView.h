#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/View.h"

namespace platform::ui {

class WebView;

enum class WebViewNavigationType {
  LinkClicked = 0,
  FormSubmitted = 1,
  BackForward = 2,
  Reload = 3,
  FormResubmitted = 4,
  Other = 5,
};

// What a screen hears from its web view. Every method has the platform's default answer.
class WebViewDelegate {
 public:
  virtual ~WebViewDelegate() = default;
  // Asked before every navigation, redirects included.
  virtual bool webViewShouldStartLoadWithRequest(const std::shared_ptr<WebView>&,
                                                 const platform::URL& /*request*/,
                                                 WebViewNavigationType /*navigationType*/) {
    return true;
  }
  virtual void webViewDidStartLoad(const std::shared_ptr<WebView>&) {}
  virtual void webViewDidFinishLoad(const std::shared_ptr<WebView>&) {}
  virtual void webViewDidFailLoadWithError(const std::shared_ptr<WebView>&,
                                           const std::string& /*error*/) {}
};

// A page holder with no HTML engine: it records what it was asked to load and runs the delegate
// protocol. A request goes as far as "started" (nothing is fetched); tests move it on with
// finishLoad / failLoad, or replay a navigation (a link, a redirect) with simulateNavigation.
// HTML given as a string is at hand: its load finishes on the next turn of the main queue.
class WebView : public View {
 public:
  explicit WebView(Rect frame = {}) : View(frame) {}

  std::string className() const override { return "WebView"; }
  bool draw(Painter& painter, const Rect& bounds) const override;

  std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::weak_ptr<WebViewDelegate>& delegate) { delegate_ = delegate; }

  // Asks the delegate, then starts loading (didStartLoad). Returns whether it started.
  bool loadRequest(const platform::URL& url);
  void loadHTMLString(std::string html, std::optional<platform::URL> baseURL = std::nullopt);

  // The last request asked of loadRequest (refused or not), the page being shown, the HTML.
  const std::optional<platform::URL>& lastRequest() const { return lastRequest_; }
  const std::optional<platform::URL>& currentURL() const { return currentURL_; }
  const std::optional<std::string>& lastHTML() const { return lastHTML_; }
  const std::optional<platform::URL>& lastBaseURL() const { return lastBaseURL_; }
  bool isLoading() const { return loading_; }
  bool scalesPageToFit() const { return scalesPageToFit_; }
  void setScalesPageToFit(bool scales) { scalesPageToFit_ = scales; }

  // --- test hooks: what the engine would report ---
  // A navigation the page makes (a link, a redirect): asks the delegate; when allowed it starts
  // and finishes. Returns whether it was allowed.
  bool simulateNavigation(const platform::URL& url,
                          WebViewNavigationType type = WebViewNavigationType::LinkClicked);
  // Ends the load in progress; does nothing when none is.
  void finishLoad();
  void failLoad(const std::string& error);

  std::string describe() const override;
  bool setProperty(std::string_view key, const platform::Value& value) override;

 private:
  bool start(const platform::URL& url, WebViewNavigationType type);

  std::weak_ptr<WebViewDelegate> delegate_;
  std::optional<platform::URL> lastRequest_;
  std::optional<platform::URL> currentURL_;
  std::optional<std::string> lastHTML_;
  std::optional<platform::URL> lastBaseURL_;
  bool loading_ = false;
  bool scalesPageToFit_ = false;
  // The readable text of the page shown, when it is HTML given as a string.
  std::string shownText_;
};

}  // namespace platform::ui
