#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/View.h"
#include "platform/ui/WebPageFetcher.h"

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

// A page holder with no HTML engine: it records what it was asked to load, runs the delegate
// protocol and shows the readable text of its page. A requested page is fetched by the page
// fetcher (the URL session by default) one hop at a time: each redirect is put to the delegate
// (navigation type Other) before it is followed, whatever its address; one the delegate refuses,
// or one the URL session would not follow (URLSession::allowsRedirect), fails the load, and a
// load fails after as many redirects as the URL session would follow. The load finishes or fails
// when the last hop answers. Tests install a fake fetcher and move a load on with finishLoad /
// failLoad, or replay a navigation (a link) with simulateNavigation. HTML given as a string is at
// hand: its load finishes on the next turn of the main queue.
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
  // The readable text of the page shown (empty while a page loads or after it failed).
  const std::string& shownText() const { return shownText_; }
  bool scalesPageToFit() const { return scalesPageToFit_; }
  void setScalesPageToFit(bool scales) { scalesPageToFit_ = scales; }

  // Who fetches requested pages, for every web view; nullptr restores the URL session's.
  static void setPageFetcher(std::shared_ptr<WebPageFetcher> fetcher);
  static std::shared_ptr<WebPageFetcher> pageFetcher();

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
  // One hop of the current load; `redirects` is how many led to it.
  void fetch(const platform::URL& url, int redirects);
  void followRedirect(const platform::URL& next, int redirects);

  std::weak_ptr<WebViewDelegate> delegate_;
  std::optional<platform::URL> lastRequest_;
  std::optional<platform::URL> currentURL_;
  std::optional<std::string> lastHTML_;
  std::optional<platform::URL> lastBaseURL_;
  bool loading_ = false;
  bool scalesPageToFit_ = false;
  // The readable text of the page shown.
  std::string shownText_;
  // Counts the loads started, so that a page that answers after another load began is dropped.
  std::uint64_t loadNumber_ = 0;
};

}  // namespace platform::ui
